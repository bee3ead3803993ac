// Writing the trip file: the write step every save ends in, and the quick
// save of F6.
#pragma once

#include <string>

// Writes the trip under its fileName, saying so on the message bar: first
// "Uklada sa " + the name, then the size message below. A file that could
// not be written leaves `saved` as it was and shows the failure message
// instead, so the user knows the work is not on the disk. Returns whether the
// file was written.
bool SaveTrip();

// F6: SaveTrip on the current fileName, with no list, no question and no
// redraw; an existing file of that name is replaced.
void QuickSave();

// NAME + " ulozeny, jeho velkost = " + the size of the file last written
// (SizeText, e.g. "0.37 KB").
std::string SavedSizeMessage();

// "Subor " + NAME + " sa nepodarilo ulozit!": the trip could not be written.
std::string SaveFailedMessage();
