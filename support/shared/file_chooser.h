// The file chooser: the trip files of the current directory listed as rows
// of text over the graphics screen, one chosen with the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_directory.h"
#include "support/trip/trip_document.h"

// One listed file: its display line (at most 100 characters) and its name
// exactly as the directory search reported it.
struct FileRow {
  std::string line;
  std::string fileName;
};

// The lists have room for 30 rows. With more files a list scrolls: its rows
// show 30 files in a row, from the first one not scrolled off above.
constexpr int kMaxFileRows = 30;

// The editor's list has no distance column and marks the selection with an
// arrow; the player's has the Km column and a highlight bar.
enum class TripList { Editor, Player };

// The column titles that stand over the rows.
extern const char kEditorColumnTitles[];
extern const char kPlayerColumnTitles[];

// The selection after a key of a list of count rows (1..count): Up and Down
// by one row, stopping at the ends; Home and Left to the first row, End and
// Right to the last; any other code leaves it. The code is read through
// MapKey, so the letters that share the arrows' codes move it too.
int MoveSelection(int selected, int count, uint8_t code);

// Where a list stands: the selected file (1..the file count) and how many
// files lie scrolled off above the first row (none while all fit).
struct ListPlace {
  int selected = 1;
  int scrolledOff = 0;
};

// The row (1..30) on which the selected file is shown.
int SelectedRow(const ListPlace& place);

// The place after a key of a list of fileCount files: the selection moves as
// MoveSelection moves it over all the files, and when it leaves the rows in
// view the list scrolls just far enough to show it again, so a step past the
// last row scrolls by one row and a step above the first row back by one.
ListPlace MoveInList(const ListPlace& place, int fileCount, uint8_t code);

// Writes the rows anew after the list scrolled: each shown line is wiped by
// writing it again in colour 0, then the next one is written in colour 255,
// row i (1-based) at (x, firstY + 10 * (i - 1)).
void RewriteRows(const std::vector<FileRow>& shown, const std::vector<FileRow>& next, int x, int firstY);

// The "*.TRP" files, in the order of the directory search (by name).
std::vector<DirectoryEntry> FindTripFiles();

// The rows of the files from the first one not scrolled off, at most 30.
std::vector<FileRow> TripFileRows(const std::vector<DirectoryEntry>& files, int scrolledOff, bool withDistance);

// The rows of the first 30 "*.TRP" files.
std::vector<FileRow> ListTripFiles(bool withDistance);

// The selectable trip list, scrolling when there are more than 30 trip
// files. Returns true and sets trip.fileName when a row is confirmed with
// Enter, false on Esc or when there is no trip file. On Esc the editor
// repaints the whole screen through redrawScreen when a trip is open
// (trip.fileName not empty); the player passes no redraw.
bool ChooseTripFile(TripList list, TripDocument& trip, void (*redrawScreen)() = nullptr);

// Chooses a trip file and reads it: "Nacitavam: ..." while it reads, then
// "... je stastlivo nacitany". The editor repaints the whole screen with the
// loaded trip through redrawScreen before the last message; the player draws
// later in its own sequence. Nothing changes when no file is chosen. A trip
// whose picture program is not here ends the program through FatalError
// with "subor " + name + " sa nenachadza na disku"; a damaged one is taken as
// far as it goes.
void LoadTrip(TripList list, TripDocument& trip, void (*redrawScreen)() = nullptr);

// The display-only list above the save prompt, in colour 114: the first 30
// trip files; nothing when there is none.
void ShowPassiveTripList();
