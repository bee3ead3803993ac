#include "support/input/mouse.h"

#include "platform/mouse_driver.h"

namespace {

constexpr int16_t kReset = 0x00;
constexpr int16_t kState = 0x03;
constexpr int16_t kSetPosition = 0x04;
constexpr int16_t kHorizontalRange = 0x07;
constexpr int16_t kVerticalRange = 0x08;
constexpr int16_t kRatio = 0x0F;

MouseRegisters Request(int16_t function, int16_t cx = 0, int16_t dx = 0) {
  MouseRegisters registers;
  registers.ax = function;
  registers.cx = cx;
  registers.dx = dx;
  MouseInterrupt(registers);
  return registers;
}

}  // namespace

void MouseReset() { Request(kReset); }

void MouseSetup(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax, int16_t ratioX, int16_t ratioY) {
  Request(kReset);
  Request(kHorizontalRange, xMin, xMax);
  Request(kVerticalRange, yMin, yMax);
  Request(kRatio, ratioX, ratioY);
}

void MouseCall(int16_t function) { Request(function); }

void MouseSetPosition(int16_t x, int16_t y) { Request(kSetPosition, x, y); }

int16_t MouseButtons() { return Request(kState).bx; }
int16_t MouseX() { return Request(kState).cx; }
int16_t MouseY() { return Request(kState).dx; }
