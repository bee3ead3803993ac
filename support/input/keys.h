// Key codes: MapKey folds the extended-key scan codes into a compact set of
// navigation and function-key codes, and the flag functions read the live
// Shift, Ctrl and Alt state.
#pragma once

#include <cstdint>

// Characters and scan codes share one byte range, so a character whose code
// equals a scan code of the table maps like that key ("H" like Up, and so on).
uint8_t MapKey(uint8_t code);

bool RightShiftDown();
bool LeftShiftDown();
bool ShiftDown();
bool CtrlDown();
bool AltDown();
