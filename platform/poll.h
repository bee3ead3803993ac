// Pacing. The programs busy-poll as DOS programs did; every input read (key
// waiting, key read, mouse state, shift state) calls PollInput, which is where
// the screen reaches the window. When the screen changed since the last frame
// the poll shows it and waits for the next frame (about 60 a second), so one
// drawing step costs one frame; when nothing changed it sleeps a short slice,
// so an idle program costs almost no CPU.
#pragma once

#include <cstdint>

// The idle slice: short enough that the text fields' blinking cursors, which
// count polling passes, blink about once a second.
constexpr uint64_t kIdleSliceMicroseconds = 300;
constexpr uint64_t kFrameMicroseconds = 16667;

void PollInput();
