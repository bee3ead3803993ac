// Every editor command is one key, handled here when the main loop finds a
// key waiting.
#pragma once

#include <cstdint>

// Reads one key, runs its action, then the tail every key runs: the cursor,
// the arrow moves (by the key's mapped code, whatever its kind), the colour
// recall of the digits, the colour box, the status line, the mouse set-up,
// and the keyboard buffer emptied.
void KeyDispatcher();
// The same for an extended key given by its scan code instead of read (the
// window's close, which the main loop takes as F10).
void DispatchExtendedKey(uint8_t scanCode);
