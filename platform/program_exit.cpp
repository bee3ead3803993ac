// The one way out of a program: EndProgram unwinds to main, FinishProgram
// closes the graphics and writes the program's last lines.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/screen.h"
#include "platform/screen_png.h"

void EndProgram(int code, std::vector<std::string> lines) { throw ProgramExit{code, std::move(lines)}; }

void FatalError(const std::string& message) {
  // EndProgram unwinds to main, which closes the window before it writes the
  // lines, so the message stands on the text screen.
  EndProgram(255, {"", "FATAL ERROR: " + message + "  !!!", ""});
}

int FinishProgram(const ProgramExit& exit) {
  const char* shot = std::getenv(kShotVariable);
  if (shot != nullptr && shot[0] != '\0' && ScreenIsOpen() && !SaveScreenPng(shot))
    std::fprintf(stderr, "cannot save the screen to %s (%s)\n", shot, kShotVariable);
  CloseGraphics();
  // The text screen is back: the lines come after the window has gone.
  for (const std::string& line : exit.lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
  return exit.code;
}

void CloseGraphics() {
  CloseDisplay();
  CloseScreen();
}
