#include "support/files/run_program.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "support/files/file_helpers.h"
#include "support/files/text_helpers.h"

extern char** environ;

namespace {

bool SameNameIgnoringCase(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (UpperCaseKey(static_cast<uint8_t>(a[i])) != UpperCaseKey(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

// A name such as "sh" or "COMMAND.COM" would be looked up in PATH, which may
// hold "." and so the trip's folder; only an absolute path is taken.
bool IsExecutableByAbsolutePath(const char* path) {
  struct stat info {};
  return path[0] == '/' && stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

std::string CommandInterpreter() {
  constexpr const char* kName = "COMSPEC";
  const std::size_t length = std::strlen(kName);
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    const char* entry = *variable;
    if (std::strlen(entry) > length && entry[length] == '=' && SameNameIgnoringCase(entry, kName, length)) {
      if (IsExecutableByAbsolutePath(entry + length + 1)) return entry + length + 1;
    }
  }
  return "/bin/sh";
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsBackgroundProgram(const std::string& name) {
  // ReadFileStart reads regular files only (links followed), never a folder,
  // a FIFO or a device.
  if (!IsPlainFileName(name)) return false;
  const std::string start = ReadFileStart(name, 3);
  return start.size() == 3 && static_cast<unsigned char>(start[2]) == 255;
}

void RunProgram(const std::string& name) {
  if (!IsBackgroundProgram(name)) return;
  // DOS ran COMMAND.COM with " /c NAME /N". Here the interpreter's command is
  // fixed and the name is its $0: the shell expands "$0" as one word and never
  // parses it, and "./" keeps a leading '-' from reading as an option and the
  // name from being looked up in PATH. "exec" makes the program the child
  // itself rather than a child of the shell, so ending the child (as an
  // ending signal does before the screen file goes) ends the program.
  RunChildAndWait({CommandInterpreter(), "-c", "exec ./\"$0\" /N", name});
  // As before, whether it ran and how it ended is not looked at. Keys typed
  // meanwhile are dropped, and the child may have painted the screen.
  DiscardPendingKeys();
  MarkScreenChanged();
}
