// Halving the screen (--scale 2): each 2 x 2 block becomes one pixel, the
// palette colour nearest to the block's average colour as the palette shows
// it (8 bits a channel). A block of one colour keeps that colour.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/screen.h"  // kPaletteBytes
#include "trakrender/frame.h"

struct HalfSizer {
  uint8_t rgb[256][3] = {};
  Picture source;  // the screen as last halved: only blocks changed since are worked out again
  std::unordered_map<uint32_t, uint8_t> nearest;  // the colour for each sum of four colours
};

HalfSizer StartHalfSizer(const uint8_t rgb8[kPaletteBytes]);

// Makes `half` (width / 2 x height / 2) the halved picture of `screen`.
void HalveScreen(const Picture& screen, HalfSizer& sizer, Picture& half);
