// The replay: pass after pass over the track, one element a step, with the
// marker, the magnifier, the status line and the notes, at the speed the
// keys set, until a key asks it to stop.
#pragma once

#include <cstdint>

// Runs the trip's background program once, then walks the track until
// stopRequested is set. Keys go to the PlayerKeyDispatcher between steps;
// holding Shift (quiet) or Ctrl and Alt (full) steps back and forward.
void Playback();

// The pieces of a playback, in the order Playback runs them, for a program
// that replays a pass of its own (the renderer): the values a playback starts
// with (no passes, speed 1, nothing accumulated, the marker's box to go back
// where the marker stands); after the redraw, the box saved under the marker
// and the walk at element 1; the pass's message; and the end of a pass, which
// puts the box back at the marker (so the ring goes) and counts the pass.
void ResetPlayback();
void BeginWalk();
void ShowPassMessage();
void EndPass();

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
