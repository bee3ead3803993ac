// The frames the pacing (poll.h) has shown so far: one for every poll, frame
// wait or Delay that found the screen changed. An idle program shows none.
// Counted by the pacing, read by the headless script's `frames` line, which
// stands below the pacing.
#pragma once

#include <cstdint>

void CountFrameShown();
uint64_t FramesShown();
