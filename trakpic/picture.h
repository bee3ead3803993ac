// The records the picture maker's steps share: the palette it maps to and the
// finished screen picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // kScreenWidth, kScreenHeight, kScreenBytes

// The palette as the picture maker compares with it: the 6-bit DAC values of
// the palette file, expanded to 8 bits the way the display shows them.
struct Palette {
  std::array<std::array<uint8_t, 3>, 256> rgb{};
};

// One palette index per pixel of the 1024 x 768 screen, row by row.
using ScreenPicture = std::vector<uint8_t>;

// A 6-bit DAC value as the display expands it to 8 bits: 0 -> 0, 63 -> 255.
constexpr uint8_t ExpandDacValue(uint8_t value6) {
  return static_cast<uint8_t>((value6 << 2) | (value6 >> 4));
}
