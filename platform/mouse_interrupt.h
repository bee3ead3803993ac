// The programs' call of the mouse driver (interrupt 33h): it polls (poll.h)
// first, so the state is current, then the driver (mouse_driver.h) answers.
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"

// A reset also takes the pointer from the desktop: only a program that uses
// the mouse captures it (display.h).
void MouseInterrupt(MouseRegisters& registers);
// One request with AX = function, CX and DX as given; returns the registers
// as the driver left them.
MouseRegisters MouseRequest(int16_t function, int16_t cx = 0, int16_t dx = 0);
