#include "editor/main_loop.h"

#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/key_dispatcher.h"
#include "editor/mouse_buttons.h"
#include "editor/status_line.h"
#include "editor/track.h"
#include "platform/draw.h"
#include "platform/key_buffer.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/input/keys.h"
#include "support/input/mouse.h"
#include "support/shared/cursor_box.h"
#include "support/shared/magnifier.h"

namespace {

// Shift snaps the cursor to the 10-pixel grid; Alt holds x and Ctrl holds y
// (both together hold both). The driver's own position moves on meanwhile,
// so on release the driver is first put back at the snapped point. The keys
// are read once per pass, so a key let go during the pass cannot snap one
// axis as if held and leave the other as if released.
void FollowMouse() {
  const bool shift = ShiftDown();
  const bool ctrl = CtrlDown();
  const bool alt = AltDown();
  if (shift || ctrl || alt) {
    if (!alt) editor.cursorX = static_cast<int16_t>(MouseX() / 10 * 10);
    if (!ctrl) editor.cursorY = static_cast<int16_t>(MouseY() / 10 * 10);
    editor.snapActive = true;
    return;
  }
  if (editor.snapActive) MouseSetPosition(editor.cursorX, editor.cursorY);
  editor.cursorX = MouseX();
  editor.cursorY = MouseY();
  editor.snapActive = false;
}

}  // namespace

// The cursor never redraws the picture: the box under it is put back, the
// new line drawn, and the box saved again with the line in it.
void DrawingPass() {
  RestoreUnderCursor(editor.prevX, editor.prevY, editor.cursorImage);
  DrawTrackStep();
  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  DrawCursor();
  if (editor.magnifierOn) DrawMagnifier(editor.cursorX, editor.cursorY);
  if (editor.drawingOn &&
      AppendSegment(editor.prevX, editor.cursorX, editor.prevY, editor.cursorY, editor.currentColour))
    editor.saved = false;
  editor.prevX = editor.cursorX;
  editor.prevY = editor.cursorY;
  editor.colourUnderCursor = static_cast<uint8_t>(GetPixel(editor.cursorX, editor.cursorY));
  MouseButtonActions();
  StatusLine();
}

void MainLoop() {
  do {
    // A close of the window waits for this point, then acts as F10 would;
    // text fields and questions never see it.
    if (TakeWindowCloseRequest()) {
      DispatchExtendedKey(kScanF10);
    } else if (KeyPressed()) {
      KeyDispatcher();
    }
    editor.buttons = MouseButtons();
    FollowMouse();
    ClampCursor();
    const bool idle = editor.cursorX == editor.prevX && editor.cursorY == editor.prevY && editor.buttons == 0;
    if (!idle) DrawingPass();
  } while (!editor.quitRequested);
}
