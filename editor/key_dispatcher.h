// Every editor command is one key, handled here when the main loop finds a
// key waiting.
#pragma once

// Reads one key, runs its action, then the tail every key runs: the cursor,
// the arrow moves (by the key's mapped code, whatever its kind), the colour
// recall of the digits, the colour box, the status line, the mouse set-up,
// and the keyboard buffer emptied.
void KeyDispatcher();
