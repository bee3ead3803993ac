// How this run shows the screen and takes its input: in a window, or
// headless (TRAK_HEADLESS=1, used by tests and by renders without a display),
// with no window, input from the script and time from the virtual clock.
#pragma once

constexpr const char* kHeadlessVariable = "TRAK_HEADLESS";

// TRAK_HEADLESS set to anything but "" or "0"; read once.
bool HeadlessMode();
