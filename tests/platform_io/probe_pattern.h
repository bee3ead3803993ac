// The probe's test pattern and palette, shared with the tests that check them.
#pragma once

#include <cstdint>

// A white frame around the screen; above the middle a ramp through all 256
// colours, 4 pixels each; below it blocks of 64 x 64 pixels in 16 colours a row.
inline uint8_t ProbePatternIndex(int x, int y) {
  if (x == 0 || y == 0 || x == 1023 || y == 767) return 255;
  if (y < 384) return static_cast<uint8_t>(x / 4);
  return static_cast<uint8_t>((x / 64 + (y - 384) / 64 * 16) & 0xFF);
}

// Entry i has red i (every 6-bit level among entries 0..63), green falling,
// blue in steps; 255 is white.
inline void ProbePaletteEntry(int i, uint8_t rgb6[3]) {
  if (i == 255) {
    rgb6[0] = rgb6[1] = rgb6[2] = 63;
    return;
  }
  rgb6[0] = static_cast<uint8_t>(i & 63);
  rgb6[1] = static_cast<uint8_t>(63 - (i & 63));
  rgb6[2] = static_cast<uint8_t>((i >> 2) & 63);
}
