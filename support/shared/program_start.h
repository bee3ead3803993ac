// The start-up both programs share: the banner and the component checks on
// the text screen, then the graphics set-up.
#pragma once

#include <string>
#include <vector>

// What a program's start-up takes from the program.
struct ProgramStart {
  std::string versionTitle;             // the banner's title line
  std::vector<std::string> components;  // files checked, in this order
  std::string windowTitle;
  std::string closeKeys;                // what closing the window types
  std::string paletteFile;
};

// Writes the banner, checks each component (a missing one ends the program
// with exit code 0 before any window opens), then InitGraphics with the
// window title, the close keys, LoadPalette of the palette file and
// RegisterFonts.
void StartProgram(const ProgramStart& start);
