// The start-up both programs share: the banner and the component checks on
// the text screen, then the graphics set-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/program_end.h"

// What a program's start-up takes from the program.
struct ProgramStart {
  std::string versionTitle;             // the banner's title line
  std::vector<std::string> components;  // files checked, in this order
  std::string windowTitle;
  // What closing the window types, or the end it makes at once (a program
  // names one of the two).
  std::string closeKeys = "";
  std::optional<ProgramExit> closeExit = std::nullopt;
  std::string paletteFile;
};

// Writes the banner, checks each component (a missing one ends the program
// with exit code 0 before any window opens), then InitGraphics with the
// window title, the close keys (or the close's end, when one is given),
// LoadPalette of the palette file and RegisterFonts.
void StartProgram(const ProgramStart& start);
