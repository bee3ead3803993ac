// Reading 8 x 8 text off a screen shot, for tests. The expected text is set
// from the font's glyph table itself, never through the drawing code under
// test: every pixel a glyph sets must be in the colour, and every pixel it
// leaves unset must not be, so a wrong, missing or extra letter fails. Texts
// are code page 437 bytes, 8 pixels a character, placed by the top-left
// corner of the first character.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/png_shot.h"

// Whether the text stands at (x, y) in the colour. Every cell must lie on
// the shot; a blank (space) requires its cell to hold no pixel of the colour.
bool TextShownAt(const ScreenShot& shot, int x, int y, const std::string& text, int colour);

// The characters shown in the colour in length cells from (x, y): for each
// cell the code whose glyph is exactly the cell's pixels of that colour
// (printable ASCII preferred where glyphs look alike, a space for an empty
// cell), '?' for a cell that is no glyph or lies off the shot. Meant for
// failure messages: EXPECT_TRUE(TextShownAt(...)) << ReadTextAt(...).
std::string ReadTextAt(const ScreenShot& shot, int x, int y, int length, int colour);

// Every top-left corner (x, y) at which TextShownAt holds, row by row.
std::vector<std::pair<int, int>> FindText(const ScreenShot& shot, const std::string& text, int colour);

// A failure message for a text expected at (x, y): what stands there instead.
std::string DescribeTextAt(const ScreenShot& shot, int x, int y, const std::string& expected, int colour);
