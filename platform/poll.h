// Pacing. The programs busy-poll as DOS programs did; every input read (key
// waiting, key read, mouse state, shift state) calls PollInput, which is where
// the screen reaches the window. When the screen changed since the last frame
// the poll shows it and waits for the next frame (about 60 a second), so one
// drawing step costs one frame; when nothing changed it sleeps a short slice,
// so an idle program costs almost no CPU.
#pragma once

#include <cstdint>

#include "platform/frame_count.h"  // FramesShown

// The idle slice: short enough that the text fields' blinking cursors, which
// count polling passes, blink about once a second. EditLine's cursor shows at
// pass 1 and hides at pass 2001 of 4000, and each of the two costs a frame:
// 3998 slices + 2 frames = 0.99 s.
constexpr uint64_t kIdleSliceMicroseconds = 240;
constexpr uint64_t kFrameMicroseconds = 16667;

// The slices of idle polls are slept together, once this much is owed, so the
// machine wakes 125 times a second rather than four thousand; the passes
// still average one slice each (late wake-ups are made good). Idle polls take
// the window's events at most this often, too: a key waits 8 ms at worst,
// half a frame. Each wake-up costs the window's event pump; measured idle
// cost with a window under Xvfb: about 0.4-0.6% of one core (io_bench), half
// what 4 ms batches cost.
constexpr uint64_t kIdleBatchMicroseconds = 8000;

void PollInput();

// One step of a program's own animation costs one frame, whether or not it
// changed the screen: the screen is shown (when it changed) and the rest of
// the frame is waited out. Input is not taken here; the next poll takes it.
void WaitFrame();
// Shows the screen at once when it changed, with no frame's wait: for a step
// whose own Delay is its pace.
void ShowWithoutWaiting();
