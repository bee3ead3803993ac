#include "platform/stroke_font.h"

namespace {

// Pixels per font unit, in thousandths, for sizes 1..10 of each font. The
// scale grows in equal steps with the size. They are chosen so the title
// screens come out as intended: SansSerif 10 makes "Editor Trakov" about
// 780 pixels wide and SansSerif 9 keeps "Prehravac Trakov" (about 950
// pixels) on the screen with its letters above y 680 when placed at y 580;
// Small 10 keeps the version titles of about 35 characters within x 75..935
// and under 50 pixels high. Triplex and Gothic (registered, not used by the
// programs) are drawn as large as SansSerif.
constexpr int kScaleDenominator = 1000;
constexpr int kScaleThousandths[4][10] = {
    // size:  1    2     3     4     5     6     7     8     9    10
    {390, 780, 1170, 1560, 1950, 2340, 2730, 3120, 3510, 3900},  // Triplex
    {155, 310, 465, 620, 775, 930, 1085, 1240, 1395, 1550},      // Small
    {390, 780, 1170, 1560, 1950, 2340, 2730, 3120, 3510, 3900},  // SansSerif
    {390, 780, 1170, 1560, 1950, 2340, 2730, 3120, 3510, 3900},  // Gothic
};

int ClampSize(int size) { return size < 1 ? 1 : size > 10 ? 10 : size; }

// Font units to pixels, rounded down (also below zero), so that a point
// inside an advance of w units lands inside the CeilScaled(w) pixels.
int FloorScaled(int units, StrokeScale scale) {
  long long product = static_cast<long long>(units) * scale.numerator;
  long long quotient = product / scale.denominator;
  if (product % scale.denominator != 0 && product < 0) --quotient;
  return static_cast<int>(quotient);
}

int CeilScaled(int units, StrokeScale scale) {
  return -FloorScaled(-units, scale);
}

const StrokeGlyph* GlyphOf(const StrokeFontTable& table, unsigned char character) {
  int index = character - kFirstStrokeCharacter;
  if (index < 0 || index >= table.glyphCount) return nullptr;
  return &table.glyphs[index];
}

// The advance of a character in font units; characters without a glyph
// stand as a blank of the font's average width.
int AdvanceOf(const StrokeFontTable& table, unsigned char character) {
  const StrokeGlyph* glyph = GlyphOf(table, character);
  return glyph != nullptr ? glyph->right - glyph->left : table.averageWidth;
}

}  // namespace

const StrokeFontTable* StrokeFontTableOf(Font font) {
  int number = static_cast<int>(font);
  if (number < 1 || number > 4) return nullptr;
  return &kStrokeFontTables[number - 1];
}

StrokeScale StrokeScaleOf(Font font, int size) {
  int number = static_cast<int>(font);
  if (number < 1 || number > 4) return {1, 1};
  return {kScaleThousandths[number - 1][ClampSize(size) - 1], kScaleDenominator};
}

std::vector<StrokeSegment> LayOutStrokeText(Font font, int size, int x, int y, const std::string& text) {
  std::vector<StrokeSegment> segments;
  const StrokeFontTable* table = StrokeFontTableOf(font);
  if (table == nullptr) return segments;
  StrokeScale scale = StrokeScaleOf(font, size);
  // Points are placed from the start of the text in font units, so the
  // rounding never adds up along a line.
  int penUnits = 0;
  for (char c : text) {
    unsigned char character = static_cast<unsigned char>(c);
    const StrokeGlyph* glyph = GlyphOf(*table, character);
    if (glyph != nullptr) {
      bool penDown = false;
      int lastX = 0;
      int lastY = 0;
      for (int i = 0; i < glyph->pointCount; ++i) {
        StrokePoint point = table->points[glyph->firstPoint + i];
        if (point.x == kPenUp) {
          penDown = false;
          continue;
        }
        int px = x + FloorScaled(penUnits + point.x - glyph->left, scale);
        int py = y + FloorScaled(point.y - table->top, scale);
        // A polyline of a single point still shows as a dot.
        bool single = !penDown && (i + 1 == glyph->pointCount || table->points[glyph->firstPoint + i + 1].x == kPenUp);
        if (penDown || single) segments.push_back({penDown ? lastX : px, penDown ? lastY : py, px, py});
        lastX = px;
        lastY = py;
        penDown = true;
      }
    }
    penUnits += AdvanceOf(*table, character);
  }
  return segments;
}

int StrokeTextWidth(Font font, int size, const std::string& text) {
  const StrokeFontTable* table = StrokeFontTableOf(font);
  if (table == nullptr) return 0;
  int units = 0;
  for (char c : text) units += AdvanceOf(*table, static_cast<unsigned char>(c));
  return CeilScaled(units, StrokeScaleOf(font, size));
}

int StrokeTextHeight(Font font, int size) {
  const StrokeFontTable* table = StrokeFontTableOf(font);
  if (table == nullptr) return 0;
  return CeilScaled(table->bottom - table->top + 1, StrokeScaleOf(font, size));
}
