// The mouse module over the mouse driver: each call is one or more driver
// requests, with the registers the driver took.
#pragma once

#include <cstdint>

void MouseReset();
// Resets the driver (which also hides its pointer), then sets the ranges and
// the mickeys-per-8-pixels ratio for each axis.
void MouseSetup(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax, int16_t ratioX, int16_t ratioY);
// A driver function with no other registers set (the editor shows the
// driver's pointer with function 1).
void MouseCall(int16_t function);
void MouseSetPosition(int16_t x, int16_t y);
// Each is its own state request, as the driver was asked for them.
int16_t MouseButtons();
int16_t MouseX();
int16_t MouseY();
