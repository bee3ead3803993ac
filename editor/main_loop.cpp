#include "editor/main_loop.h"

#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/key_dispatcher.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "support/input/keys.h"
#include "support/input/mouse.h"
#include "support/shared/cursor_box.h"
#include "support/shared/magnifier.h"

namespace {

// Shift snaps the cursor to the 10-pixel grid; Alt holds x and Ctrl holds y
// (both together hold both). The driver's own position moves on meanwhile,
// so on release the driver is first put back at the snapped point.
void FollowMouse() {
  if (ShiftDown() || CtrlDown() || AltDown()) {
    if (!AltDown()) editor.cursorX = static_cast<int16_t>(MouseX() / 10 * 10);
    if (!CtrlDown()) editor.cursorY = static_cast<int16_t>(MouseY() / 10 * 10);
    editor.snapActive = true;
    return;
  }
  if (editor.snapActive) MouseSetPosition(editor.cursorX, editor.cursorY);
  editor.cursorX = MouseX();
  editor.cursorY = MouseY();
  editor.snapActive = false;
}

void DrawTrackStep() {
  if (!editor.drawingOn) return;
  SetColor(editor.currentColour);
  SetLineStyle(LineStyle::Solid, kThickWidth);
  Line(editor.prevX, editor.prevY, editor.cursorX, editor.cursorY);
}

void DrawingPass() {
  RestoreUnderCursor(editor.prevX, editor.prevY, editor.cursorImage);
  DrawTrackStep();
  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  DrawCursor();
  if (editor.magnifierOn) DrawMagnifier(editor.cursorX, editor.cursorY);
  editor.prevX = editor.cursorX;
  editor.prevY = editor.cursorY;
  editor.colourUnderCursor = static_cast<uint8_t>(GetPixel(editor.cursorX, editor.cursorY));
}

}  // namespace

void MainLoop() {
  do {
    if (KeyPressed()) KeyDispatcher();
    editor.buttons = MouseButtons();
    FollowMouse();
    ClampCursor();
    bool idle = editor.cursorX == editor.prevX && editor.cursorY == editor.prevY && editor.buttons == 0;
    if (!idle) DrawingPass();
  } while (!editor.quitRequested);
}
