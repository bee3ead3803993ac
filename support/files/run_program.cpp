#include "support/files/run_program.h"

#include <cstring>

#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/screen.h"

extern char** environ;

namespace {

bool SameNameIgnoringCase(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string CommandInterpreter() {
  constexpr const char* kName = "COMSPEC";
  const std::size_t length = std::strlen(kName);
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    const char* entry = *variable;
    if (std::strlen(entry) > length && entry[length] == '=' && SameNameIgnoringCase(entry, kName, length)) {
      if (entry[length + 1] != '\0') return entry + length + 1;
    }
  }
  return "/bin/sh";
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void RunProgram(const std::string& name) {
  if (!IsPlainFileName(name)) return;
  // DOS ran COMMAND.COM with " /c NAME /N". Here the interpreter's command is
  // fixed and the name is its $0: the shell expands "$0" as one word and never
  // parses it, and "./" keeps a leading '-' from reading as an option and the
  // name from being looked up in PATH.
  RunChildAndWait({CommandInterpreter(), "-c", "./\"$0\" /N", name});
  // As before, whether it ran and how it ended is not looked at. Keys typed
  // meanwhile are dropped, and the child may have painted the screen.
  DiscardPendingKeys();
  MarkScreenChanged();
}
