/*
 * Builds common shapes from the plain drawing calls, placing them by measured text size or the
 * screen's middle.
 */
#include "support/graphics/draw_helpers.h"

#include "platform/draw.h"

// With GetMaxX() at 1023, a text 200 wide starts at 411.
void CentreText(int y, const std::string& text) { OutTextXY((GetMaxX() - TextWidth(text)) / 2, y, text); }

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  SetFillStyle(colour);
  Bar(x1, y1, x2, y2);
}

void CentredFrame(int halfWidth, int top, int bottom, uint8_t frameColour, uint8_t thickness, int fillColour) {
  int centre = GetMaxX() / 2;
  // Filled before the outline is drawn, since the box reaches the same edges and would cover the
  // frame.
  if (fillColour >= 0) FillBox(centre - halfWidth, top, centre + halfWidth, bottom, fillColour);
  SetColor(frameColour);
  SetLineStyle(LineStyle::Solid, thickness);
  Rectangle(centre - halfWidth, top, centre + halfWidth, bottom);
}

void TextOnBackground(int x, int y, int backgroundColour, const std::string& text) {
  FillBox(x - 1, y - 1, x + TextWidth(text) + 1, y + TextHeight(text) + 1, backgroundColour);
  OutTextXY(x, y, text);
}
