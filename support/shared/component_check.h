// The start-up check that a program's component files are present.
#pragma once

#include <string>

// Writes " - NAME..." and "OK!" when the file exists in the current directory;
// otherwise "?", the line " --- Chyba subor NAME, dalej cesta nemozna", and
// the program ends with exit code 0. Only existence is tested.
void ComponentCheck(const std::string& fileName);
