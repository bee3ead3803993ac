// Every editor command is one key, handled here when the main loop finds a
// key waiting.
#pragma once

// Reads one key, runs its action, and empties the keyboard buffer.
void KeyDispatcher();
