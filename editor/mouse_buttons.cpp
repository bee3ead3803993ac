/*
 * Acts once on the button mask taken at the start of the pass, then polls the driver until the
 * button is let go, so a long press does not act again on later passes.
 */
#include "editor/mouse_buttons.h"

#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/track.h"
#include "support/input/mouse.h"
#include "support/shared/message_bar.h"

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;

void WaitForButtons(int16_t mask) {
  while (MouseButtons() != mask) {
  }
}

}  // namespace

void MouseButtonActions() {
  if (editor.buttons == kLeftButton) {
    ToggleDrawing();
    WaitForButtons(0);
    DrawCursor();
  }
  if (editor.buttons == kRightButton) {
    ShowMessage("Mys si posun na lubovolne miesto, potom stlac prave tlacitko...");
    WaitForButtons(0);
    WaitForButtons(kRightButton);
    WaitForButtons(0);
    // The cursor fields stayed put while the mouse was moved, so the driver is set back to them;
    // otherwise the next pass would make the cursor jump.
    MouseSetPosition(editor.cursorX, editor.cursorY);
    ClearMessage();
  }
}
