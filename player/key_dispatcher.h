// The player's keys during playback.
#pragma once

// Reads one key (both codes of an extended key) and acts on it: speed,
// panel, track and ring switches, help, stop, the quit question, Ctrl-F10 and
// the jumps. Then empties the keyboard buffer, so a held key never queues
// repeated actions, refreshes the status line and shows the current element
// again. Called by the playback when a key is waiting.
void PlayerKeyDispatcher();
