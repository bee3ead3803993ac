/*
 * Puts a driver request into registers, polls so the answer is current, captures the mouse on a
 * reset, then runs the driver.
 */
#include "platform/mouse_interrupt.h"

#include "platform/display.h"
#include "platform/poll.h"

void MouseInterrupt(MouseRegisters& registers) {
  PollInput();
  if (registers.ax == kMouseReset) CaptureMouse(true);
  MouseDriverFunction(registers);
}

MouseRegisters MouseRequest(int16_t function, int16_t cx, int16_t dx) {
  MouseRegisters registers;
  registers.ax = function;
  registers.cx = cx;
  registers.dx = dx;
  MouseInterrupt(registers);
  return registers;
}
