// How a program ends from anywhere: EndProgram unwinds to main, which closes
// the window, removes the screen file, writes the lines and returns the code
// (program_exit.h). Kept apart so that the lowest platform code (the headless
// script) can end the program without calling up into the exit path.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProgramExit {
  int code = 0;
  std::vector<std::string> lines;  // written after the window is closed
};

// Unwinds to main (ProgramMain) with the exit code and the lines to write.
[[noreturn]] inline void EndProgram(int code, std::vector<std::string> lines = {}) {
  throw ProgramExit{code, std::move(lines)};
}
