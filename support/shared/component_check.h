// The start-up text of both programs: the banner and the check that the
// program's component files are present.
#pragma once

#include <string>

// Writes " - NAME..." and "OK!" when the file exists in the current directory;
// otherwise "?", the line " --- Chyba subor NAME, dalej cesta nemozna", and
// the program ends with exit code 0. Only existence is tested.
void ComponentCheck(const std::string& fileName);

// Writes, one item per line: an empty line, the title, an empty line and
// "kontrolujem sucasti...".
void WriteBanner(const std::string& versionTitle);
