// The one way out of a program: EndProgram unwinds to main, FinishProgram
// closes the graphics and writes the program's last lines.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/screen.h"
#include "platform/screen_png.h"

namespace {

// Lines can carry bytes of files (a trip's background name in a fatal error,
// file names in the exit report); a control character among them could work
// the terminal. Those (below 32, and 127) are shown as '?'; code page 437's
// letters and signs from 128 on pass unchanged.
void WriteShownLine(const std::string& line) {
  std::string shown = line;
  for (char& c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void EndProgram(int code, std::vector<std::string> lines) { throw ProgramExit{code, std::move(lines)}; }

int FinishProgram(const ProgramExit& exit) {
  const char* shot = std::getenv(kShotVariable);
  if (shot != nullptr && shot[0] != '\0' && ScreenIsOpen() && !SaveScreenPng(shot))
    std::fprintf(stderr, "cannot save the screen to %s (%s)\n", shot, kShotVariable);
  CloseGraphics();
  // The text screen is back: the lines come after the window has gone.
  for (const std::string& line : exit.lines) WriteShownLine(line);
  std::fflush(stdout);
  return exit.code;
}

void CloseGraphics() {
  CloseDisplay();
  CloseScreen();
}
