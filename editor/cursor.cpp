#include "editor/cursor.h"

#include "editor/editor_state.h"
#include "platform/draw.h"
#include "support/input/mouse.h"
#include "support/shared/message_bar.h"
#include "support/shared/ring_and_rulers.h"

namespace {

// The point where the corner pointer starts: on the line from the top-right
// corner towards (px, py), 100 pixels from the corner along its longer axis.
void CornerPointerStart(int px, int py, int32_t& x, int32_t& y) {
  int32_t d = editor.maxX - px;
  if (d >= py) {
    x = editor.maxX - 100;
    y = static_cast<int32_t>(100.0 * py / d);
  } else {
    x = static_cast<int32_t>(editor.maxX - 100.0 * d / py);
    y = 100;
  }
}

}  // namespace

void DrawCursor() {
  const int x = editor.cursorX;
  const int y = editor.cursorY;
  const int ringColour = editor.drawingOn ? 224 : 250;

  // The dotted cross leaves its centre pixel, the cursor point, unpainted:
  // the colour under the cursor is read there after the cursor is drawn.
  DrawRing(x, y, ringColour);
  Line(x, y - 13, x, y + 12);
  Line(x - 13, y, x + 12, y);
  DrawRulers(editor.prevX, editor.prevY, x, y, ringColour, editor.maxY);

  if (editor.paletteOn) {
    int32_t px = 0;
    int32_t py = 0;
    CornerPointerStart(editor.prevX, editor.prevY, px, py);
    SetColor(0);
    Line(px, py, editor.maxX, 0);
    CornerPointerStart(x, y, editor.cornerPointX, editor.cornerPointY);
    SetColor(83);
    Line(editor.cornerPointX, editor.cornerPointY, editor.maxX, 0);
  }
}

void ClampCursor() {
  auto corrected = [] {
    ShowMessage("Dalej s mysou uz nepohnes...");
    MouseSetPosition(editor.cursorX, editor.cursorY);
  };
  // The bound tested at the bottom is 730 but the value set is 735, as the
  // editor always did.
  constexpr int kBottomTested = 730;
  if (editor.cursorY < kDrawTop) {
    editor.cursorY = kDrawTop;
    corrected();
  }
  if (editor.cursorY > kBottomTested) {
    editor.cursorY = kDrawBottom;
    corrected();
  }
  if (editor.cursorX < kDrawLeft) {
    editor.cursorX = kDrawLeft;
    corrected();
  }
  if (editor.cursorX > kDrawRight) {
    editor.cursorX = kDrawRight;
    corrected();
  }
}
