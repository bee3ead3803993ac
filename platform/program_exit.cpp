// The one way out of a program: EndProgram unwinds to main, FinishProgram
// closes the graphics and writes the program's last lines.
#include "platform/program_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/code_page_437.h"
#include "platform/input_source.h"
#include "platform/screen.h"
#include "platform/screen_png.h"

std::string ShownOnTerminal(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r' || byte == '\n') {
      shown += c;
    } else if (byte < 32 || byte == 127) {
      shown += '?';
    } else {
      AppendUtf8(shown, UnicodeFromCp437(byte));
    }
  }
  return shown;
}

namespace {

void WriteShownLine(const std::string& line) {
  const std::string shown = ShownOnTerminal(line);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void FatalError(const std::string& message) {
  // EndProgram unwinds to main, which closes the window before it writes the
  // lines, so the message stands on the text screen.
  EndProgram(kFailureExitCode, {"", "FATAL ERROR: " + message + "  !!!", ""});
}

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

int ProgramMain(void (*body)()) {
  // A fixed buffer: the failure may be that memory ran out.
  char failure[512] = "an exception of an unknown kind";
  try {
    body();
    return FinishProgram(ProgramExit{});
  } catch (const ProgramExit& exit) {
    return FinishProgram(exit);
  } catch (const std::exception& error) {
    std::snprintf(failure, sizeof failure, "%s", error.what());
  } catch (...) {
    // Not a standard exception: the line keeps the wording it starts with.
  }
  FinishProgram(ProgramExit{kFailureExitCode, {}});
  std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", program_invocation_short_name, failure);
  std::fflush(stderr);
  return kFailureExitCode;
}

void CloseGraphics() {
  CloseDisplay();
  CloseScreen();
}
