// The composite shapes both programs draw everywhere. Each sets the colour,
// fill or line style it needs and leaves it so.
#pragma once

#include <cstdint>
#include <string>

// The text centred across the screen at y, in the current font and colour.
void CentreText(int y, const std::string& text);
// A solid box in the colour, no outline.
void FillBox(int x1, int y1, int x2, int y2, int colour);
// A frame centred on the screen's middle column, filled first when
// fillColour >= 0; a negative fill colour draws the frame only.
void CentredFrame(int halfWidth, int top, int bottom, uint8_t frameColour, uint8_t thickness, int fillColour);
// The text on a box one pixel larger all round, in the current colour.
void TextOnBackground(int x, int y, int backgroundColour, const std::string& text);
