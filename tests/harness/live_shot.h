// The screen of an in-process test as a ScreenShot, so the same readers
// (screen_text.h and the pixel checks) serve in-process tests and runs of the
// real programs.
#pragma once

#include "tests/harness/png_shot.h"

// A copy of the open screen (platform/screen.h) as it stands now: its palette
// indices, and its palette widened from 6 to 8 bits.
ScreenShot ShotOfScreen();
