/*
 * Lists the trip files, lets the user pick one by keyboard and loads it, for the editor and the
 * player. LoadTrip calls ChooseTripFile, which puts the chosen name into the TripDocument, then
 * reads that file into the same document. The screen shows a window of at most kMaxFileRows files:
 * ListPlace holds the selection, counted from 1, and the number of files scrolled off the top. The
 * rows are rebuilt only when that number changes. TripList picks the columns, the look of the
 * highlight and what becomes of the file name on cancelling.
 */
#include "support/shared/file_chooser.h"

#include <string>

#include "platform/dos_directory.h"
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "support/files/file_helpers.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"
#include "support/input/keys.h"
#include "support/shared/message_bar.h"
#include "support/trip/trip_file.h"

const char kEditorColumnTitles[] =
    "Meno suboru    Velkost   Datum a cas vzniku    Pozadie        Poznamka k suboru";
const char kPlayerColumnTitles[] =
    "Meno suboru    Velkost   Datum a cas vzniku    Pozadie        Poznamka k suboru      Km";

namespace {

constexpr int kX0 = 100;
constexpr int kY0 = 200;
constexpr std::size_t kMaxLineLength = 100;

std::string FileRowLine(const DirectoryEntry& entry, bool withDistance) {
  // A larger size is shown as INT32_MAX instead of wrapping to a negative number.
  int32_t size = entry.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(entry.size);
  std::string line = PadRight(LowerCase(entry.name), 12) + "   ";
  line += SizeText(size) + "   ";
  // Day and hour are padded with a blank, the other parts with a zero: day 5 of month 3 gives "
  // 5.03.", and 9:07:02 gives " 9:07:02".
  line += PadLeft(std::to_string(entry.day), 2) + "." + TwoDigits(static_cast<uint16_t>(entry.month)) + "." +
          std::to_string(entry.year) + " " + PadLeft(std::to_string(entry.hour), 2) + ":" +
          TwoDigits(static_cast<uint16_t>(entry.minute)) + ":" + TwoDigits(static_cast<uint16_t>(entry.second)) +
          "   ";
  // Each row reads the header of its trip file; since TripFileRows stops at the rows in view,
  // files further down are not read.
  TripHeader header = ReadTripHeader(entry.name);
  line += PadRight(header.backgroundName, 12) + "   ";
  if (withDistance) {
    line += PadRight(header.description, 20) + "   " + PadLeft(std::to_string(header.distanceKm), 3);
  } else {
    line += header.description.str();
  }
  return line.substr(0, kMaxLineLength);
}

// Rows count from 1: row 1 is at y 200, row 3 at 220.
int RowY(int row) { return kY0 + 10 * (row - 1); }

void ClearListBox(int count) { FillBox(kX0 - 50, kY0 - 50, GetMaxX() - kX0 - 50, kY0 + 50 + 10 * count, 0); }

void Highlight(TripList list, const FileRow& row, int y) {
  if (list == TripList::Editor) {
    SetColor(157);
    // In a font 8 pixels wide the arrow fills the 24 pixels before kX0, so the line itself stays
    // in its column.
    OutTextXY(kX0 - 24, y, "-->" + row.line);
  } else {
    FillBox(kX0 - 20, y, kX0 + 800, y + 7, 55);
    SetColor(253);
    OutTextXY(kX0, y, row.line);
  }
}

// The editor's arrow is erased by drawing it again in colour 0. The player's bar is painted over,
// which wipes the text too, so the line is written again in either case.
void RemoveHighlight(TripList list, const FileRow& row, int y) {
  if (list == TripList::Editor) {
    SetColor(0);
    OutTextXY(kX0 - 24, y, "-->");
  } else {
    FillBox(kX0 - 20, y, kX0 + 800, y + 7, 0);
  }
  SetColor(255);
  OutTextXY(kX0, y, row.line);
}

}  // namespace

// Moves the selection by the key's mapped code. The letters H, P, K, M, G and
// O share their codes with the arrows, Home and End, and move it the same way
// on purpose; an extended key's leading 0 moves nothing.
int MoveSelection(int selected, int count, uint8_t code) {
  switch (MapKey(code)) {
    // The selection stops at both ends instead of wrapping round; count is the number of all
    // files, not of the rows in view.
    case kMappedUp: return selected > 1 ? selected - 1 : selected;
    case kMappedDown: return selected < count ? selected + 1 : selected;
    case kMappedHome:
    case kMappedLeft: return 1;
    case kMappedEnd:
    case kMappedRight: return count;
    default: return selected;
  }
}

// The row on the screen, counted from 1: file 25 with 5 scrolled off stands in row 20.
int SelectedRow(const ListPlace& place) { return place.selected - place.scrolledOff; }

ListPlace MoveInList(const ListPlace& place, int fileCount, uint8_t code) {
  ListPlace moved = place;
  moved.selected = MoveSelection(place.selected, fileCount, code);
  // Scrolls just far enough to keep the selection in view. With room for 10 rows, going from file
  // 10 to 11 sets the offset to 1 and file 11 stands in row 10; a jump back to file 1 sets it to
  // 0.
  if (SelectedRow(moved) < 1) moved.scrolledOff = moved.selected - 1;
  if (SelectedRow(moved) > kMaxFileRows) moved.scrolledOff = moved.selected - kMaxFileRows;
  return moved;
}

// The old lines are erased by drawing them again in colour 0, so shown must be exactly what is on
// the screen, with any highlight already removed.
void RewriteRows(const std::vector<FileRow>& shown, const std::vector<FileRow>& next, int x, int firstY) {
  SetColor(0);
  for (std::size_t i = 0; i < shown.size(); ++i) OutTextXY(x, firstY + 10 * static_cast<int>(i), shown[i].line);
  SetColor(255);
  for (std::size_t i = 0; i < next.size(); ++i) OutTextXY(x, firstY + 10 * static_cast<int>(i), next[i].line);
}

std::vector<DirectoryEntry> FindTripFiles() { return FindFiles("*.TRP", kAttrArchive); }

// scrolledOff must not be negative; at or past the last file the result is empty.
std::vector<FileRow> TripFileRows(const std::vector<DirectoryEntry>& files, int scrolledOff, bool withDistance) {
  std::vector<FileRow> rows;
  for (std::size_t i = static_cast<std::size_t>(scrolledOff);
       i < files.size() && static_cast<int>(rows.size()) < kMaxFileRows; ++i)
    rows.push_back({FileRowLine(files[i], withDistance), files[i].name});
  return rows;
}

std::vector<FileRow> ListTripFiles(bool withDistance) { return TripFileRows(FindTripFiles(), 0, withDistance); }

bool ChooseTripFile(TripList list, TripDocument& trip, void (*redrawScreen)()) {
  // The player drops the old name at once, so it is empty even when no file is found. The editor
  // keeps the name of its open trip until another is chosen.
  if (list == TripList::Player) trip.fileName = "";
  const bool withDistance = list == TripList::Player;
  const std::vector<DirectoryEntry> files = FindTripFiles();
  std::vector<FileRow> rows = TripFileRows(files, 0, withDistance);
  if (rows.empty()) {
    ShowMessage("LOAD: V adresary niesu ziadne *.TRP, nemam co citat!");
    return false;
  }
  ShowMessage("Vyber si subor, ktory sa ma nacitat");

  // Stays right while scrolling: the list scrolls only with more than kMaxFileRows files, and
  // MoveInList then always leaves a full window.
  const int count = static_cast<int>(rows.size());
  ClearListBox(count);
  SetColor(255);
  for (int i = 1; i <= count; ++i) OutTextXY(kX0, RowY(i), rows[i - 1].line);
  SetColor(253);
  OutTextXY(kX0, kY0 - 15, list == TripList::Editor ? kEditorColumnTitles : kPlayerColumnTitles);

  ListPlace place;
  // Relies on a new ListPlace starting at the first file with nothing scrolled off.
  Highlight(list, rows[0], RowY(1));
  uint8_t code = 0;
  do {
    // Upper-cased so that small letters move the selection too: h becomes H, which maps like Up.
    code = UpperCaseKey(ReadKey());
    // Must run before rows and place change, because it redraws the old row's text at its old
    // position.
    RemoveHighlight(list, rows[SelectedRow(place) - 1], RowY(SelectedRow(place)));
    const ListPlace moved = MoveInList(place, static_cast<int>(files.size()), code);
    if (moved.scrolledOff != place.scrolledOff) {
      std::vector<FileRow> next = TripFileRows(files, moved.scrolledOff, withDistance);
      RewriteRows(rows, next, kX0, kY0);
      rows = next;
    }
    place = moved;
    const FileRow& chosen = rows[SelectedRow(place) - 1];
    Highlight(list, chosen, RowY(SelectedRow(place)));
    ShowMessage("Vyberas si " + PadRight(chosen.fileName, 12) +
                "?   ENTER - ano,   ESC - zrusit,   sipky - ina volba");
  } while (code != kKeyEnter && code != kKeyEscape);

  if (code == kKeyEnter) {
    trip.fileName = rows[SelectedRow(place) - 1].fileName;
    return true;
  }
  ClearListBox(count);
  // Only an editor with a trip open has a picture to bring back over the cleared box.
  if (list == TripList::Editor && !trip.fileName.empty() && redrawScreen != nullptr) redrawScreen();
  ShowMessage("ESC stlacene, prerusenie");
  if (list == TripList::Player) trip.fileName = "";
  return false;
}

void LoadTrip(TripList list, TripDocument& trip, void (*redrawScreen)()) {
  if (!ChooseTripFile(list, trip, redrawScreen)) return;
  ShowMessage("Nacitavam: " + trip.fileName.str() + " ...");
  // ResetTrip must leave fileName alone, as the name chosen above is read again below.
  ResetTrip(trip);
  // Both programs replay what a damaged file holds; a trip whose picture is
  // not here cannot be shown at all.
  if (!ReadTripFile(trip, trip.fileName).pictureFound)
    FatalError("subor " + trip.backgroundName.str() + " sa nenachadza na disku");
  if (list == TripList::Editor && redrawScreen != nullptr) redrawScreen();
  ShowMessage(trip.fileName.str() + " je stastlivo nacitany");
}

void ShowPassiveTripList() {
  // Shows the first window of files without a selection; with no files the screen is left
  // untouched.
  std::vector<FileRow> rows = ListTripFiles(false);
  if (rows.empty()) return;
  const int count = static_cast<int>(rows.size());
  // This box ends 50 pixels further right than the one ClearListBox paints.
  FillBox(kX0 - 50, kY0 - 50, GetMaxX() - kX0, kY0 + 50 + 10 * count, 0);
  SetColor(114);
  for (int i = 1; i <= count; ++i) OutTextXY(kX0, RowY(i), rows[i - 1].line);
  OutTextXY(kX0, kY0 - 15, kEditorColumnTitles);
}
