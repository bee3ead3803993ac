// The report the editor writes on the text screen when it has ended.
#pragma once

#include <string>
#include <vector>

// The report's lines: the title, the file with the size it has on the disk
// now (-0.00 KB when there is no such file), whether the trip was saved in
// the end ("ano" or "NIE!"), the numbers of track elements and notes, each
// note's text, the distance, the description, the text and the trip date
// (the month right-aligned in 2 characters: 5. 3.1997).
std::vector<std::string> ExitReport();
