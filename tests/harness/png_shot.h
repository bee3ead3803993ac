// A screen shot (TRAK_SHOT, or the script's `shot`) read back: the palette
// index of every pixel and the palette as saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScreenShot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // row by row from the top left
  std::vector<uint8_t> palette;  // red, green, blue per entry, 8 bits each
  int At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an 8-bit paletted PNG without expanding it; false when the file is
// missing or not such a PNG (why says what).
bool ReadScreenShot(const std::string& path, ScreenShot* shot, std::string* why = nullptr);
