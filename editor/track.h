// The route as it is drawn: while drawing is on, every cursor step becomes
// one line segment, drawn at once and appended to the trip's track.
#pragma once

#include <cstdint>

#include "support/trip/trip_document.h"

// With drawing on, the line from the previous cursor point to the cursor in
// the current colour, solid and 3 pixels thick; nothing once the track is
// full, so the screen never shows a line the trip does not hold.
void DrawTrackStep();
// Appends one segment; a full track (5000 elements, the origin element
// included) refuses it with a message and false.
bool AppendSegment(int16_t xFrom, int16_t xTo, int16_t yFrom, int16_t yTo, uint8_t colour);
// One element's line in its colour, solid and 3 pixels thick.
void DrawSegmentLine(const TrackSegment& segment);
// The notes anchored to the element, in the order they were placed.
void DrawNotesAnchoredTo(int element);
// The whole track in the order it was drawn, each note right after the
// element it is anchored to; a note anchored beyond the track is not drawn.
void RedrawTrack();
// Drawing on or off, said on the message bar.
void ToggleDrawing();
