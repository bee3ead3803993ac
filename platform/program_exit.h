// Every end of a program leaves through one path: EndProgram unwinds to main,
// which closes the window, removes the screen file, writes the program's
// lines to standard output and returns the exit code. Nothing calls exit().
#pragma once

#include <string>
#include <vector>

struct ProgramExit {
  int code = 0;
  std::vector<std::string> lines;  // written after the window is closed
};

[[noreturn]] void EndProgram(int code, std::vector<std::string> lines = {});

// The end of main: closes the graphics (window and screen file), writes the
// lines (control characters in them, below 32 and 127, shown as '?'), and
// returns the code for main to return. TRAK_SHOT=path.png saves the
// screen as it last stood before it is closed.
int FinishProgram(const ProgramExit& exit);

// Closes the window and removes the screen file ("closing the graphics mode").
void CloseGraphics();
