/*
 * Draws the top line from a table in which an entry pairs a position, label and colour with a
 * function that fetches the value. Values are read from the editor and the trip at drawing time,
 * so a change appears at the next StatusLine call.
 */
#include "editor/status_line.h"

#include <string>

#include "editor/editor_state.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"

namespace {

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string Time() {
  DosTime now = GetTime();
  return std::to_string(now.hour) + ":" + TwoDigits(static_cast<uint16_t>(now.minute));
}

struct StatusField {
  int x;
  const char* label;  // followed directly by the value
  // A plain function pointer, so the lambdas in the table cannot capture anything and read the
  // globals instead.
  std::string (*value)();
  int colour;
};

// The next x limits a field's width: "Draw:1" is 6 characters of 8 pixels, 48 of the 55 pixels
// before "Saved:".
const StatusField kFields[] = {
    {10, "X:", [] { return PadLeft(std::to_string(editor.cursorX), 3); }, 255},
    {60, "Y:", [] { return PadLeft(std::to_string(editor.cursorY), 3); }, 255},
    {110, "Ccol:", [] { return std::to_string(editor.colourUnderCursor); }, 255},
    {190, "Tlac:", [] { return std::to_string(editor.buttons); }, 255},
    {250, "Speed:", [] { return std::to_string(editor.mouseRatio); }, 255},
    {325, "Draw:", [] { return Flag(editor.drawingOn); }, 255},
    {380, "Saved:", [] { return Flag(editor.saved); }, 255},
    {440, "Farba:", [] { return std::to_string(editor.currentColour); }, 255},
    {520, "T_Cislo:", [] { return std::to_string(trip.segmentCount); }, 255},
    {630, "P_Cislo:", [] { return std::to_string(trip.noteCount); }, 255},
    {720, "File_Name:", [] { return trip.fileName.str(); }, 237},
    {900, "", Time, 255},
};

}  // namespace

void StatusLine() {
  SetTextStyle(Font::Default, kHorizontal, 1);
  // Cleared first, or a count falling from 120 to 5 would leave old digits standing.
  FillBox(0, 0, editor.maxX - 50, 17, 0);
  for (const StatusField& field : kFields) {
    SetColor(field.colour);
    OutTextXY(field.x, 10, field.label + field.value());
  }
}
