#include "trakpic/background_program.h"

#include <algorithm>

namespace {

// Characters that may stand in the script's echoed name without quoting
// trouble; anything else is shown as '?'.
char SafeNameCharacter(char c) {
  bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-' || c == '+';
  return safe ? c : '?';
}

}  // namespace

std::vector<uint8_t> BackgroundProgramScript(const std::string& name, const std::string& extraComments) {
  std::string shownName;
  for (char c : name.substr(0, 64)) shownName += SafeNameCharacter(c);
  std::string script;
  script += "# ";
  script += '\xff';
  script += " TRAK background picture program, made by trakpic. Run: " + shownName + " /N\n";
  script += extraComments;
  script += "[ -n \"$TRAK_SCREEN\" ] || { echo \"" + shownName + ": TRAK_SCREEN is not set\" >&2; exit 2; }\n";
  script += "exec dd if=\"$0\" of=\"$TRAK_SCREEN\" bs=" + std::to_string(kScriptBlockBytes) +
            " skip=1 count=" + std::to_string(kScreenBytes / kScriptBlockBytes) + " conv=notrunc,nocreat status=none\n";
  script += "exit 1\n";
  // Pad the block with one comment line that ends on the block's last byte.
  script += '#';
  script.append(kScriptBlockBytes - 1 - script.size(), '#');
  script += '\n';

  return std::vector<uint8_t>(script.begin(), script.end());
}

std::vector<uint8_t> MakeBackgroundProgram(const ScreenPicture& screen, const std::string& name,
                                           const std::string& extraComments) {
  std::vector<uint8_t> file = BackgroundProgramScript(name, extraComments);
  file.insert(file.end(), screen.begin(), screen.end());
  return file;
}
