// Time: a monotonic millisecond clock for pacing and Delay, and the wall
// clock that stands in for the DOS date and time services. In headless mode
// both are virtual: they advance only when the program waits, so tests cost
// no real time; TRAK_CLOCK="YYYY-MM-DD HH:MM:SS" sets where the wall clock starts.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* kClockVariable = "TRAK_CLOCK";

uint64_t NowMicroseconds();
// Waits that long (and shows the screen meanwhile, polling as input reads do).
void Delay(unsigned milliseconds);

struct DosDate {
  int year = 0;
  int month = 0;
  int day = 0;
  int dayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
};
struct DosTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};
DosDate GetDate();
DosTime GetTime();

// Headless mode: starts the virtual clocks, the wall clock at TRAK_CLOCK (or
// at the real local time when it is unset). False with one line when the
// setting cannot be read.
bool StartVirtualClock(std::string* whyNot);

// --- For the pacing code. ---
// Waits until the given monotonic time (headless: the virtual clock jumps there).
void SleepUntil(uint64_t microseconds);
