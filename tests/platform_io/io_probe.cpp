// A tiny program on the input and exit layer alone, run by the tests as a
// real process: it shows a test pattern and prints every key code it reads,
// each change of the shift-state byte and of the mouse driver's state.
//
// Keys with a meaning of their own (after their code is printed):
//   F10       ends with exit code 0 and the line "probe: done" (the window's
//             close button stands for F10 here)
//   t         prints the wall clock: "clock YYYY-MM-DD DOW HH:MM:SS"
//   d         Delay(1000), then prints "delayed"
//   p         paints pixel (10, 10) in colour 7
//   x         DropKeysTypedWhileAChildRan, then prints "discarded"
//   s         polls the shift state 100 times without reading keys
//   f         FatalError("probe stop")
//   e         throws std::runtime_error("probe failure")
//   u         throws an int, no standard exception
// TRAK_PROBE_MS=N (with a window) ends it with exit code 0 after N ms.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse_interrupt.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "tests/platform_io/probe_pattern.h"

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void PaintPattern() {
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) ProbePaletteEntry(i, &palette[3 * i]);
  SetPaletteEntries(palette);
  uint8_t* pixels = ScreenPixels();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) pixels[y * kScreenWidth + x] = ProbePatternIndex(x, y);
  MarkScreenChanged();
}

void SayClock() {
  DosDate date = GetDate();
  DosTime time = GetTime();
  char line[64];
  std::snprintf(line, sizeof line, "clock %04d-%02d-%02d %d %02d:%02d:%02d", date.year, date.month, date.day,
                date.dayOfWeek, time.hour, time.minute, time.second);
  Say(line);
}

void Act(uint8_t code) {
  switch (code) {
    case 't':
      SayClock();
      break;
    case 'd':
      Delay(1000);
      Say("delayed");
      break;
    case 'p':
      ScreenPixels()[10 * kScreenWidth + 10] = 7;
      MarkScreenChanged();
      break;
    case 'x':
      DropKeysTypedWhileAChildRan();
      Say("discarded");
      break;
    case 's':
      for (int i = 0; i < 100; ++i) KeyboardFlags();
      break;
    case 'f':
      FatalError("probe stop");
    case 'e':
      throw std::runtime_error("probe failure");
    case 'u':
      throw 7;
    default:
      break;
  }
}

void Run() {
  std::string whyNot;
  if (!OpenScreen(&whyNot) || !OpenDisplay("TRAK input probe", &whyNot)) EndProgram(1, {whyNot});
  SetWindowCloseKeys(ExtendedKeyCodes(kScanF10));
  Say("screen " + ScreenPath());
  PaintPattern();

  MouseRegisters reset = MouseRequest(kMouseReset);
  Say("mouse reset " + std::to_string(reset.ax) + " " + std::to_string(reset.bx));

  const char* limit = std::getenv("TRAK_PROBE_MS");
  uint64_t endAt = limit != nullptr ? NowMicroseconds() + std::strtoull(limit, nullptr, 10) * 1000 : 0;

  int lastFlags = -1;
  MouseRegisters lastMouse;
  lastMouse.bx = -1;
  for (;;) {
    int flags = KeyboardFlags();
    if (flags != lastFlags) Say("flags " + std::to_string(flags));
    lastFlags = flags;

    MouseRegisters state = MouseRequest(kMouseState);
    if (state.bx != lastMouse.bx || state.cx != lastMouse.cx || state.dx != lastMouse.dx)
      Say("mouse " + std::to_string(state.cx) + " " + std::to_string(state.dx) + " " + std::to_string(state.bx));
    lastMouse = state;

    if (KeyPressed()) {
      uint8_t code = ReadKey();
      if (code == kKeyExtended) {
        uint8_t scan = ReadKey();
        Say("key 0 " + std::to_string(scan));
        if (scan == kScanF10) EndProgram(0, {"probe: done"});
      } else {
        Say("key " + std::to_string(code));
        Act(code);
      }
    }
    if (endAt != 0 && NowMicroseconds() >= endAt) EndProgram(0, {"probe: time is up"});
  }
}

}  // namespace

int main() { return ProgramMain(Run); }
