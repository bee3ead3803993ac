#include "editor/preview.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/redraw.h"
#include "editor/track.h"
#include "platform/keyboard.h"
#include "support/files/text_helpers.h"
#include "support/input/mouse.h"
#include "support/shared/background.h"
#include "support/shared/cursor_box.h"
#include "support/shared/magnifier.h"
#include "support/shared/message_bar.h"

namespace {

// i of n as a whole percentage, halves rounded up, right-aligned in 3.
std::string ProgressText(int32_t i, int32_t n) {
  const double percent = static_cast<double>(i) * 100.0 / n;
  return PadLeft(std::to_string(static_cast<long>(std::floor(percent + 0.5))), 3);
}

// Element i drawn as the replay draws it: the cursor fields follow it, the
// magnifier shows its end, and the notes anchored to it come right after.
void ReplayStep(int32_t i, int32_t n) {
  ShowMessage("Preview..., Stlac ESC - prerusenie       Progress " + ProgressText(i, n) + "%");
  const TrackSegment& segment = trip.track[i];
  editor.cursorX = segment.xTo;
  editor.cursorY = segment.yTo;
  editor.prevX = segment.xFrom;
  editor.prevY = segment.yFrom;
  DrawSegmentLine(segment);
  if (editor.magnifierOn) DrawMagnifier(editor.cursorX, editor.cursorY);
  DrawNotesAnchoredTo(i);
}

// One pass over the whole track on a fresh picture; false when a key
// stopped it.
bool ReplayPass() {
  RunBackground(trip.backgroundName);
  const int32_t n = trip.segmentCount;
  for (int32_t i = 1; i <= n; ++i) {
    ReplayStep(i, n);
    if (KeyPressed()) return false;
  }
  return true;
}

}  // namespace

void Preview() {
  const int16_t savedX = editor.cursorX;
  const int16_t savedY = editor.cursorY;
  const int16_t savedPrevX = editor.prevX;
  const int16_t savedPrevY = editor.prevY;
  if (trip.segmentCount <= 1) {
    ShowMessage("Vela si toho este neurobil, nieje co pozerat.");
    return;
  }
  while (ReplayPass()) {
  }
  // Any key stops it, whatever the message names; the rest of a two-code
  // key is discarded by the key dispatcher.
  ReadKey();
  RedrawScreen();
  ShowMessage("Preview ukoncene");
  editor.cursorX = savedX;
  editor.cursorY = savedY;
  editor.prevX = savedPrevX;
  editor.prevY = savedPrevY;
  MouseSetPosition(editor.cursorX, editor.cursorY);
  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  DrawCursor();
}
