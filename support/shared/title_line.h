// The title line at the bottom of both programs' screens: the program's
// title centred with a dark shadow, and the help key at the left.
#pragma once

#include <string>

// The title centred at y 740 in colour 254 over its shadow one row lower in
// colour 47, and "F1 - Help" at (20, 745) in colour 233, twice, the second
// one pixel right and down. Written in the current text style.
void TitleLine(const std::string& versionTitle);
