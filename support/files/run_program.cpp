#include "support/files/run_program.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "support/files/file_helpers.h"

namespace {

// A name such as "sh" or "COMMAND.COM" would be looked up in PATH, which may
// hold "." and so the trip's folder; only an absolute path is taken.
bool IsExecutableByAbsolutePath(const char* path) {
  struct stat info {};
  return path[0] == '/' && stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

std::string CommandInterpreter() {
  // DOS kept every variable name in capitals, so matching COMSPEC without
  // regard to case found the one variable of that name. Linux names are
  // case-sensitive and "comspec" is another variable, so the name is exact.
  const char* path = std::getenv("COMSPEC");
  if (path != nullptr && IsExecutableByAbsolutePath(path)) return path;
  return "/bin/sh";
}

void RunProgram(const std::string& name) {
  if (!IsBackgroundProgram(name)) return;
  // DOS ran COMMAND.COM with " /c NAME /N". Here the interpreter's command is
  // fixed and the name is its $0: the shell expands "$0" as one word and never
  // parses it, and "./" keeps a leading '-' from reading as an option and the
  // name from being looked up in PATH. "exec" makes the program the child
  // itself rather than a child of the shell, so ending the child (as an
  // ending signal does before the screen file goes) ends the program.
  // Keys typed before the child starts are the user's typing ahead: they are
  // taken into the key buffer first and stay there.
  PumpWindowEvents();
  RunChildAndWait({CommandInterpreter(), "-c", "exec ./\"$0\" /N", name});
  // As before, whether it ran and how it ended is not looked at. Keys typed
  // while the child had the screen are dropped, and it may have painted it.
  DropKeysTypedWhileAChildRan();
  MarkScreenChanged();
}
