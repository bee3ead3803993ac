// The 8 x 8 bitmap font, the default font of the old graphics library: one
// glyph for each of the 256 code page 437 codes, made at build time from the
// Debian console font and our own drawings (tools/gen_font8x8).
#pragma once

#include <cstdint>
#include <string>

constexpr int kBitmapGlyphSize = 8;

// Row by row from the top; in each row the leftmost pixel is the top bit.
extern const uint8_t kFont8x8[256][8];

// True when the glyph of a code has its pixel (column, row) set, 0..7 each.
inline bool BitmapGlyphPixel(uint8_t code, int column, int row) {
  return (kFont8x8[code][row] & (0x80 >> column)) != 0;
}

// At size n every font pixel is an n x n block.
int BitmapTextWidth(int size, const std::string& text);
int BitmapTextHeight(int size);
