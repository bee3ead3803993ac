/*
 * Collects the picture programs once, then runs a key loop over a window of that list until Enter
 * or Esc. `place` holds the selection and the scroll offset, while `rows` holds the lines now on
 * the screen. The two have to change together, because the selected row is used as an index into
 * `rows`. Each key takes the highlight off, moves the place, rewrites the rows if the list
 * scrolled, and highlights again.
 */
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
#include "support/shared/file_chooser.h"

const char kUserGaveUp[] = "Prerusenie, lebo lenivy OR nerozhodny user";

namespace {

constexpr std::size_t kMaxLineLength = 100;
constexpr int kX0 = 50;   // where the rows' text starts
constexpr int kY0 = 100;  // the first row's top

// The picture programs a trip can name, in the order of the directory search.
std::vector<DirectoryEntry> FindPictures() {
  std::vector<DirectoryEntry> pictures;
  // The length is tested first, so a name that would not fit in backgroundName is dropped without
  // its file being checked.
  for (const DirectoryEntry& entry : FindFiles("*.EXE", kAttrReadOnly | kAttrArchive))
    if (entry.name.size() <= decltype(trip.backgroundName)::capacity && IsBackgroundProgram(entry.name))
      pictures.push_back(entry);
  return pictures;
}

// The rows of the pictures from the first one not scrolled off, at most 30.
std::vector<FileRow> PictureRows(const std::vector<DirectoryEntry>& pictures, int scrolledOff) {
  std::vector<FileRow> rows;
  for (std::size_t i = static_cast<std::size_t>(scrolledOff);
       i < pictures.size() && static_cast<int>(rows.size()) < kMaxFileRows; ++i) {
    // A size above INT32_MAX is held at that value, so the cast cannot turn it negative.
    const int32_t size = pictures[i].size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pictures[i].size);
    std::string line = PadRight(LowerCase(pictures[i].name), 12) + "   " + PadLeft(SizeText(size), 10) + "   ";
    // The row shows the name in lower case, but fileName keeps the directory's spelling, and that
    // is what the chooser returns.
    rows.push_back({line.substr(0, kMaxLineLength), pictures[i].name});
  }
  return rows;
}

// Rows count from 1, ten pixels apart: row 1 is at y = 100 and row 3 at y = 120.
int RowY(int row) { return kY0 + 10 * (row - 1); }

// The arrow is three characters of 8 pixels, so starting 24 pixels to the left puts the row's text
// at kX0 again, exactly over the plain row.
void Highlight(const FileRow& row, int y) {
  SetColor(157);
  OutTextXY(kX0 - 24, y, "-->" + row.line);
}

// Colour 0 is the fill of the list box, so the arrow vanishes into it; the text is then rewritten
// in place in the normal colour.
void RemoveHighlight(const FileRow& row, int y) {
  SetColor(0);
  OutTextXY(kX0 - 24, y, "-->");
  SetColor(255);
  OutTextXY(kX0, y, row.line);
}

}  // namespace

std::string PictureChooser() {
  const std::vector<DirectoryEntry> pictures = FindPictures();
  std::vector<FileRow> rows = PictureRows(pictures, 0);
  if (rows.empty()) FatalError("Ziadne obrazky - pozadia (*.exe) v adresary");
  ShowMessage(
      "Vyber si EXE subor, v ktorom je ulozeny obrazok 1024x768x256, tento obrazok bude na pozadi.   (ESC - "
      "ukoncenie programu)");

  const int count = static_cast<int>(rows.size());
  FillBox(0, 50, editor.maxX - 50, 10 * count + 150, 0);
  SetColor(255);
  for (int i = 1; i <= count; ++i) OutTextXY(kX0, RowY(i), rows[i - 1].line);
  SetColor(253);
  OutTextXY(kX0, 85, "Meno obrazku     Velkost");

  ListPlace place;
  Highlight(rows[0], RowY(1));
  uint8_t code = 0;
  do {
    code = UpperCaseKey(ReadKey());
    // This has to come before the move, while `place` and `rows` still describe what is on the
    // screen.
    RemoveHighlight(rows[SelectedRow(place) - 1], RowY(SelectedRow(place)));
    // The move is bounded by the whole list, not by the visible rows, so the selection can scroll
    // past the last row shown.
    const ListPlace moved = MoveInList(place, static_cast<int>(pictures.size()), code);
    if (moved.scrolledOff != place.scrolledOff) {
      std::vector<FileRow> next = PictureRows(pictures, moved.scrolledOff);
      RewriteRows(rows, next, kX0, kY0);
      rows = next;
    }
    place = moved;
    const FileRow& chosen = rows[SelectedRow(place) - 1];
    Highlight(chosen, RowY(SelectedRow(place)));
    ShowMessage("Vyberas si " + PadRight(chosen.fileName, 12) +
                "?   ENTER - ano,   ESC - zrusit,   sipky - ina volba");
  } while (code != kKeyEnter && code != kKeyEscape);

  if (code == kKeyEscape) FatalError(kUserGaveUp);
  return rows[SelectedRow(place) - 1].fileName;
}
