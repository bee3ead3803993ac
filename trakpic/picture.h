// The records the picture maker's steps share: the palette it maps to and the
// finished screen picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // the screen's size and the DAC's colour expansion

// The palette as the picture maker compares with it: the 6-bit DAC values of
// the palette file, expanded to 8 bits the way the display shows them.
struct Palette {
  std::array<std::array<uint8_t, 3>, 256> rgb{};
};

// One palette index per pixel of the 1024 x 768 screen, row by row.
using ScreenPicture = std::vector<uint8_t>;
