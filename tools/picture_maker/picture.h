// The records the picture maker passes between its steps: a decoded picture,
// the palette it maps to, and the finished screen picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // the screen's size and the DAC's colour expansion

// A decoded picture: 8-bit red, green, blue per pixel, row by row from the top
// left (alpha has already been composited over black).
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// The palette as the picture maker compares with it: the 6-bit DAC values of
// the palette file, expanded to 8 bits the way the display shows them.
struct Palette {
  std::array<std::array<uint8_t, 3>, 256> rgb{};
};

// The picture scaled to the screen, still in full colour: each channel in
// sixteenths of an 8-bit level (0..4080), so the fractions that averaging
// produces survive into the dithering instead of being rounded into bands.
// The picture proper fills the rectangle left, top, width, height; the rest is
// the black border of a picture whose aspect differs from 4:3.
struct ScaledPicture {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint16_t> rgb16;  // width * height * 3, rows of the rectangle only
};

// One palette index per pixel of the 1024 x 768 screen, row by row.
using ScreenPicture = std::vector<uint8_t>;
