// The file chooser: the trip files of the current directory listed as rows
// of text over the graphics screen, one chosen with the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"

// One listed file: its display line (at most 100 characters) and its name
// exactly as the directory search reported it.
struct FileRow {
  std::string line;
  std::string fileName;
};

// The lists have room for 30 rows; further files are left out.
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

// The rows of the "*.TRP" files, in directory order, at most 30.
std::vector<FileRow> ListTripFiles(bool withDistance);

// The selectable trip list. Returns true and sets trip.fileName when a row
// is confirmed with Enter, false on Esc or when there is no trip file. On Esc
// the editor repaints the whole screen through redrawScreen when a trip is
// open (trip.fileName not empty); the player passes no redraw.
bool ChooseTripFile(TripList list, TripDocument& trip, void (*redrawScreen)() = nullptr);

// Chooses a trip file and reads it: "Nacitavam: ..." while it reads, then
// "... je stastlivo nacitany". The editor repaints the whole screen with the
// loaded trip through redrawScreen before the last message; the player draws
// later in its own sequence. Nothing changes when no file is chosen.
void LoadTrip(TripList list, TripDocument& trip, void (*redrawScreen)() = nullptr);

// The display-only list above the save prompt, in colour 114; nothing when
// there is no trip file.
void ShowPassiveTripList();
