#include "player/playback.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "platform/poll.h"
#include "player/key_dispatcher.h"
#include "player/player_screens.h"
#include "player/player_state.h"
#include "support/input/keys.h"
#include "support/shared/cursor_box.h"
#include "support/shared/magnifier.h"
#include "support/shared/message_bar.h"
#include "support/shared/note.h"
#include "support/shared/ring_and_rulers.h"

namespace {

// What a step costs when the panel is off, in place of the status line and
// the magnifier.
constexpr unsigned kPanelOffStepMilliseconds = 60;
constexpr int kWaitSlices = 6;

void StepBack() { player.currentElement = player.currentElement > 1 ? player.currentElement - 1 : LastElement(); }
void StepForward() { player.currentElement = player.currentElement < LastElement() ? player.currentElement + 1 : 1; }

// A step of the walk's own, shown at the frame rate: one frame each, so a
// held stepping key walks about 60 elements a second, never thousands. A full
// step with the panel off has waited its 60 ms already: that is its pace.
void ShowStep(bool full) {
  DrawStep(full);
  if (full && !player.panelOn) {
    ShowWithoutWaiting();
  } else {
    WaitFrame();
  }
}

// The stepping keys, each for as long as it is held: left Shift back and
// right Shift forward without the status line and magnifier, Ctrl back and
// Alt forward with them. They read no key and leave the accumulator alone.
void StepWhileHeld() {
  while (LeftShiftDown()) {
    StepBack();
    ShowStep(false);
  }
  while (RightShiftDown()) {
    StepForward();
    ShowStep(false);
  }
  while (CtrlDown()) {
    StepBack();
    ShowStep(true);
  }
  while (AltDown()) {
    StepForward();
    ShowStep(true);
  }
}

// Below full speed an iteration that did not move waits up to six slices of
// 10 - r milliseconds, r being 10 x speed rounded (halves away from zero);
// a key waiting at the end of a slice ends the wait.
void WaitSlices(double speed) {
  const long r = std::lround(10 * speed);
  const unsigned slice = static_cast<unsigned>(10 - r);
  for (int i = 0; i < kWaitSlices; ++i) {
    Delay(slice);
    if (KeyPressed()) return;
  }
}

// Turns the accumulated movement into whole elements.
bool TakeWholeSteps() {
  bool moved = false;
  while (std::fabs(player.stepAccumulator) >= 1) {
    if (player.stepAccumulator >= 1) {
      ++player.currentElement;
      moved = true;
      player.stepAccumulator -= 1;
    }
    if (player.stepAccumulator <= -1) {
      --player.currentElement;
      moved = true;
      player.stepAccumulator += 1;
    }
  }
  return moved;
}

// One pass over the track: from where the last one ran off, until the walk
// leaves 1..segmentCount or a stop is asked for.
void WalkPass(bool& moved) {
  const int32_t last = LastElement();
  if (player.currentElement >= last) player.currentElement = 1;
  if (player.currentElement < 1) player.currentElement = last;
  while (player.currentElement >= 1 && player.currentElement <= last && !player.stopRequested) {
    StepWhileHeld();
    if (moved) {
      ShowStep(true);
    } else if (std::fabs(player.speed) < 1) {
      WaitSlices(player.speed);
    }
    if (KeyPressed()) PlayerKeyDispatcher();
    player.stepAccumulator += player.speed;
    moved = TakeWholeSteps();
  }
}

// A track without a single element (only a damaged document has one): there
// is nothing to walk, so the pass stands still like a pause and reads keys.
void StandWithoutTrack() {
  player.currentElement = 0;
  WaitSlices(0);
  if (KeyPressed()) PlayerKeyDispatcher();
}

void PutBackMarkerBox(int x, int y) {
  if (!player.boxStale) RestoreUnderCursor(x, y, player.cursorImage);
}

}  // namespace

void ResetPlayback() {
  player.prevX = player.markerX;
  player.prevY = player.markerY;
  player.passCount = 0;
  player.speed = 1.0;
  player.stepAccumulator = 0;
}

void BeginWalk() {
  SaveUnderCursor(player.markerX, player.markerY, player.cursorImage);
  player.boxStale = false;
  player.currentElement = 1;
}

void ShowPassMessage() { ShowMessage("Preview...       ESC-prerusenie, H/F1-Help "); }

void EndPass() {
  // The ring goes with the box put back at the marker's own place.
  PutBackMarkerBox(player.markerX, player.markerY);
  ++player.passCount;
}

void Playback() {
  ResetPlayback();
  PlayerRedraw();
  BeginWalk();
  bool moved = true;
  do {
    ShowPassMessage();
    if (LastElement() > 0) {
      WalkPass(moved);
    } else {
      StandWithoutTrack();
    }
    EndPass();
  } while (!player.stopRequested);
}

void DrawStep(bool full) {
  const int32_t e = player.currentElement;
  if (e < 1 || e > LastElement()) return;
  const TrackSegment& element = trip.track[e];
  player.prevX = player.markerX;
  player.prevY = player.markerY;
  player.markerX = element.xFrom;
  player.markerY = element.yFrom;
  if (full) {
    if (player.panelOn) {
      PlaybackStatusLine();
      // Read before the old box is put back and the new line drawn: it shows
      // the new place as the previous step left it.
      DrawMagnifier(player.markerX, player.markerY);
    } else {
      Delay(kPanelOffStepMilliseconds);
    }
  }
  const bool markerMoved = player.prevX != player.markerX || player.prevY != player.markerY;
  if (markerMoved) PutBackMarkerBox(player.prevX, player.prevY);
  if (player.trackOn) {
    SetLineStyle(LineStyle::Solid, kThickWidth);
    SetColor(element.colour);
    Line(element.xFrom, element.yFrom, element.xTo, element.yTo);
  }
  // The box holds the new line but not the marker.
  if (markerMoved || player.boxStale) {
    SaveUnderCursor(player.markerX, player.markerY, player.cursorImage);
    player.boxStale = false;
  }
  DrawMarker();
  const int noteCount = std::min<int>(trip.noteCount, kMaxNotes);
  for (int k = 1; k <= noteCount; ++k) {
    const Note& note = trip.notes[k];
    if (note.anchor != e) continue;
    DrawNote(note.x, note.y, static_cast<uint8_t>((note.colour + player.passCount) % 256), note.text);
  }
}

void DrawMarker() {
  if (!player.panelOn) return;
  if (player.ringOn) DrawRing(player.markerX, player.markerY, 250);
  DrawRulers(player.prevX, player.prevY, player.markerX, player.markerY, 250, player.maxY);
}

void JumpTo(int32_t target) {
  const int32_t last = LastElement();
  if (last < 1) return;
  if (target > last) target = last;
  if (target < 1) target = 1;
  if (player.currentElement < target) {
    for (int32_t e = player.currentElement; e <= target; ++e) {
      player.currentElement = e;
      DrawStep(false);
    }
  } else if (player.currentElement > target) {
    for (int32_t e = player.currentElement; e >= target; --e) {
      player.currentElement = e;
      DrawStep(false);
    }
  }
  player.currentElement = target;
}
