/*
 * Draws the route on the screen and keeps it in the shared trip's track. DrawTrackStep only draws
 * and AppendSegment only stores, so a new line needs both; they share one fullness test.
 */
#include "editor/track.h"

#include "editor/editor_state.h"
#include "platform/draw.h"
#include "support/shared/message_bar.h"
#include "support/shared/note.h"

namespace {

// The track holds its 5000 elements (the origin element included).
bool TrackFull() { return trip.segmentCount >= kMaxSegments; }

}  // namespace

void DrawTrackStep() {
  if (!editor.drawingOn || TrackFull()) return;
  SetColor(editor.currentColour);
  SetLineStyle(LineStyle::Solid, kThickWidth);
  Line(editor.prevX, editor.prevY, editor.cursorX, editor.cursorY);
}

bool AppendSegment(int16_t xFrom, int16_t xTo, int16_t yFrom, int16_t yTo, uint8_t colour) {
  if (TrackFull()) {
    ShowMessage("Trasa je plna (5000 prvkov), dalsiu ciaru uz nepridam...");
    return false;
  }
  // The count rises before it serves as the index, so elements stand from 1: with 4999 held, the
  // new one goes to track[5000] and the next call is refused.
  trip.track[++trip.segmentCount] = TrackSegment{xFrom, xTo, yFrom, yTo, colour};
  return true;
}

void DrawSegmentLine(const TrackSegment& segment) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  SetColor(segment.colour);
  Line(segment.xFrom, segment.yFrom, segment.xTo, segment.yTo);
}

void DrawNotesAnchoredTo(int element) {
  for (int j = 1; j <= trip.noteCount; ++j) {
    const Note& note = trip.notes[j];
    if (note.anchor == element) DrawNote(note.x, note.y, note.colour, note.text);
  }
}

void RedrawTrack() {
  for (int i = 1; i <= trip.segmentCount; ++i) {
    DrawSegmentLine(trip.track[i]);
    // Drawn inside the loop, so a later segment that crosses a note is painted over it.
    DrawNotesAnchoredTo(i);
  }
}

void ToggleDrawing() {
  editor.drawingOn = !editor.drawingOn;
  ShowMessage(editor.drawingOn ? "Kreslenie - ZAPNUTE" : "Kreslenie - vypnute");
}
