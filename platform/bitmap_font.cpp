/*
 * Text extents are plain multiples of the fixed glyph cell size.
 */
#include "platform/bitmap_font.h"

int BitmapTextWidth(int size, const std::string& text) {
  return kBitmapGlyphSize * size * static_cast<int>(text.size());
}

int BitmapTextHeight(int size) { return kBitmapGlyphSize * size; }
