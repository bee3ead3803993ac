// The four stroke fonts (Triplex, Small, SansSerif, Gothic): Hershey fonts
// turned into tables at build time (tools/gen_stroke_fonts), and their
// layout in screen pixels at the ten text sizes.
//
// Font units are those of the Hershey data: x to the right, y downwards,
// about 21 units from the capital line to the base line. A glyph is a list
// of points; consecutive points are joined by a stroke, kPenUp lifts the pen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"

constexpr int8_t kPenUp = -128;

struct StrokePoint {
  int8_t x;
  int8_t y;  // kPenUp in both for a pen lift
};

struct StrokeGlyph {
  int8_t left;   // the glyph's advance runs from left to right
  int8_t right;
  uint16_t firstPoint;
  uint16_t pointCount;
};

// Characters 32..126, in order.
constexpr int kFirstStrokeCharacter = 32;
constexpr int kStrokeGlyphCount = 95;

struct StrokeFontTable {
  const char* name;        // "SansSerif"
  const char* sourceFile;  // the Hershey file it came from
  int top;                 // the highest point of the letters and digits (ascender line)
  int bottom;              // the lowest point of the letters and digits (descender line)
  int averageWidth;        // advance of a character the font has no glyph for
  int glyphCount;          // kStrokeGlyphCount, or 0 when the font is missing
  const StrokeGlyph* glyphs;
  const StrokePoint* points;
};

// Generated: indexed by the font number minus 1 (Triplex, Small, SansSerif, Gothic).
extern const StrokeFontTable kStrokeFontTables[4];

// The table of a stroke font, or nullptr for Font::Default.
const StrokeFontTable* StrokeFontTableOf(Font font);

// Pixels per font unit at a size 1..10, as numerator / denominator.
struct StrokeScale {
  int numerator;
  int denominator;
};
StrokeScale StrokeScaleOf(Font font, int size);

// One stroke of laid-out text, in screen pixels, both end points drawn.
struct StrokeSegment {
  int x1, y1, x2, y2;
};

// The strokes of text whose top-left corner is (x, y). Every point lies in
// x .. x + StrokeTextWidth - 1 and, for letters and digits,
// y .. y + StrokeTextHeight - 1.
std::vector<StrokeSegment> LayOutStrokeText(Font font, int size, int x, int y, const std::string& text);
int StrokeTextWidth(Font font, int size, const std::string& text);
int StrokeTextHeight(Font font, int size);
