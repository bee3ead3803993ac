// The replay: pass after pass over the track, one element a step, with the
// marker, the magnifier, the status line and the notes, at the speed the
// keys set, until a key asks it to stop.
#pragma once

#include <cstdint>

// Runs the trip's background program once, then walks the track until
// stopRequested is set. Keys go to the PlayerKeyDispatcher between steps;
// holding Shift (quiet) or Ctrl and Alt (full) steps back and forward.
void Playback();

// Shows element currentElement: moves the marker to its start point, draws
// its line, the marker and the notes anchored to it. With full it first
// refreshes the status line and the magnifier (panel on) or waits 60 ms
// (panel off). An element outside 1..segmentCount draws nothing.
void DrawStep(bool full);

// The ring (when ringOn) and the rulers at the marker; nothing with the
// panel off.
void DrawMarker();

// Draws every element from currentElement to target, one by one either way,
// and leaves currentElement at target. A target beyond the track stops at its
// last element, one below 1 at element 1.
void JumpTo(int32_t target);
