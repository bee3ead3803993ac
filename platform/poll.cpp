// Pacing: every input read polls here. A changed screen is shown and costs a
// frame; an idle poll costs one slice of sleep. Headless, the same happens on
// the virtual clock, so a test takes no real time.
#include "platform/poll.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/run_mode.h"
#include "platform/screen.h"
#include "platform/signal_cleanup.h"

namespace {

// The end of the last frame's time: the next frame is shown no sooner.
uint64_t frameEndsAt = 0;
// The time the idle polls so far have earned; reached by sleeping in batches.
uint64_t idleDueAt = 0;
uint64_t inputTakenAt = 0;
bool inputTaken = false;

void ShowCounted() {
  ShowScreen();
  CountFrameShown();
}

void TakeInput(uint64_t now, bool always) {
  // A signal the program takes in its own time is acted on here, between
  // two of its steps (signal_cleanup.h).
  ActOnPendingEndingSignal();
  if (always || HeadlessMode() || !inputTaken || now - inputTakenAt >= kIdleBatchMicroseconds) {
    PumpInput();
    inputTakenAt = now;
    inputTaken = true;
  }
}

// Shows the screen and waits out the frame. Drawing that took less than a
// frame is absorbed by the wait, so continuous drawing runs at the frame
// rate; after a pause the frame's time starts now.
void ShowFrame(uint64_t now, bool show = true) {
  if (show) ShowCounted();
  if (now > frameEndsAt + kFrameMicroseconds) frameEndsAt = now;
  frameEndsAt += kFrameMicroseconds;
  SleepUntil(frameEndsAt);
  idleDueAt = NowMicroseconds();
}

void IdleSlice(uint64_t now) {
  if (HeadlessMode()) {
    SleepUntil(now + kIdleSliceMicroseconds);
    return;
  }
  // Late wake-ups are made good by the next sleeps, up to one batch.
  idleDueAt = std::max(idleDueAt, now - std::min(now, kIdleBatchMicroseconds)) + kIdleSliceMicroseconds;
  if (idleDueAt >= now + kIdleBatchMicroseconds) SleepUntil(idleDueAt);
}

}  // namespace

void PollInput() {
  uint64_t now = NowMicroseconds();
  bool frameDue = ScreenIsOpen() && ScreenChanged();
  TakeInput(now, frameDue);
  if (ScreenIsOpen() && ScreenChanged()) {
    ShowFrame(now);
  } else {
    IdleSlice(now);
  }
}

void WaitFrame() { ShowFrame(NowMicroseconds(), ScreenIsOpen() && ScreenChanged()); }

void ShowWithoutWaiting() {
  if (ScreenIsOpen() && ScreenChanged()) {
    ShowCounted();
    frameEndsAt = NowMicroseconds();
  }
}

void Delay(unsigned milliseconds) {
  uint64_t deadline = NowMicroseconds() + uint64_t{milliseconds} * 1000;
  for (;;) {
    uint64_t now = NowMicroseconds();
    TakeInput(now, true);
    if (ScreenIsOpen() && ScreenChanged()) {
      ShowCounted();
      frameEndsAt = now;
    }
    if (now >= deadline) {
      // The wait is time of its own: a frame that follows starts after it,
      // so waits shorter than a frame add to the frames rather than vanish
      // into the next frame's wait.
      frameEndsAt = std::max(frameEndsAt, now);
      return;
    }
    // Headless the wait is one step of the virtual clock, so it takes one
    // line of the script; with a window the events are taken every batch.
    if (HeadlessMode()) {
      SleepUntil(deadline);
      frameEndsAt = std::max(frameEndsAt, deadline);
      return;
    }
    SleepUntil(std::min(deadline, now + kIdleBatchMicroseconds));
  }
}
