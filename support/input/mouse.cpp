/*
 * Passes each mouse call on as driver requests and keeps no state of its own.
 */
#include "support/input/mouse.h"

#include "platform/mouse_interrupt.h"

void MouseReset() { MouseRequest(kMouseReset); }

void MouseSetup(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax, int16_t ratioX, int16_t ratioY) {
  // The reset goes first so that it cannot undo the ranges and ratio set after it.
  MouseRequest(kMouseReset);
  MouseRequest(kMouseHorizontalRange, xMin, xMax);
  MouseRequest(kMouseVerticalRange, yMin, yMax);
  MouseRequest(kMouseRatio, ratioX, ratioY);
}

void MouseCall(int16_t function) { MouseRequest(function); }

void MouseSetPosition(int16_t x, int16_t y) { MouseRequest(kMouseSetPosition, x, y); }

int16_t MouseButtons() { return MouseRequest(kMouseState).bx; }
// X and Y read one after the other may belong to different moments.
int16_t MouseX() { return MouseRequest(kMouseState).cx; }
int16_t MouseY() { return MouseRequest(kMouseState).dx; }
