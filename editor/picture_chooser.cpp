#include "editor/picture_chooser.h"

#include <cstdint>
#include <vector>

#include "editor/editor_state.h"
#include "platform/dos_directory.h"
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "support/files/file_helpers.h"
#include "support/files/run_program.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/message_bar.h"
#include "support/trip/file_chooser.h"

const char kUserGaveUp[] = "Prerusenie, lebo lenivy OR nerozhodny user";

namespace {

constexpr std::size_t kMaxLineLength = 100;

std::vector<FileRow> ListPictures() {
  std::vector<FileRow> rows;
  for (const DirectoryEntry& entry : FindFiles("*.EXE", kAttrReadOnly | kAttrArchive)) {
    if (static_cast<int>(rows.size()) == kMaxFileRows) break;
    if (entry.name.size() > decltype(trip.backgroundName)::capacity || !IsBackgroundProgram(entry.name)) continue;
    const int32_t size = entry.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(entry.size);
    std::string line = PadRight(LowerCase(entry.name), 12) + "   " + PadLeft(SizeText(size), 10) + "   ";
    rows.push_back({line.substr(0, kMaxLineLength), entry.name});
  }
  return rows;
}

int RowY(int row) { return 100 + 10 * (row - 1); }

void Highlight(const FileRow& row, int y) {
  SetColor(157);
  OutTextXY(26, y, "-->" + row.line);
}

void RemoveHighlight(const FileRow& row, int y) {
  SetColor(0);
  OutTextXY(26, y, "-->");
  SetColor(255);
  OutTextXY(50, y, row.line);
}

}  // namespace

std::string PictureChooser() {
  const std::vector<FileRow> rows = ListPictures();
  if (rows.empty()) FatalError("Ziadne obrazky - pozadia (*.exe) v adresary");
  ShowMessage(
      "Vyber si EXE subor, v ktorom je ulozeny obrazok 1024x768x256, tento obrazok bude na pozadi.   (ESC - "
      "ukoncenie programu)");

  const int count = static_cast<int>(rows.size());
  FillBox(0, 50, editor.maxX - 50, 10 * count + 150, 0);
  SetColor(255);
  for (int i = 1; i <= count; ++i) OutTextXY(50, RowY(i), rows[i - 1].line);
  SetColor(253);
  OutTextXY(50, 85, "Meno obrazku     Velkost");

  int selected = 1;
  Highlight(rows[0], RowY(selected));
  uint8_t code = 0;
  do {
    code = UpperCaseKey(ReadKey());
    RemoveHighlight(rows[selected - 1], RowY(selected));
    selected = MoveSelection(selected, count, code);
    Highlight(rows[selected - 1], RowY(selected));
    ShowMessage("Vyberas si " + PadRight(rows[selected - 1].fileName, 12) +
                "?   ENTER - ano,   ESC - zrusit,   sipky - ina volba");
  } while (code != kKeyEnter && code != kKeyEscape);

  if (code == kKeyEscape) FatalError(kUserGaveUp);
  return rows[selected - 1].fileName;
}
