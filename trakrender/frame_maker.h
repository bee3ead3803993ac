// The screen as the output's frames show it: whole, or halved (--scale 2),
// with the palette as the player shows it (8 bits a channel).
#pragma once

#include <cstdint>

#include "platform/screen.h"  // kPaletteBytes
#include "trakrender/frame.h"
#include "trakrender/half_size.h"

struct FrameMaker {
  int scale = 1;
  uint8_t rgb8[kPaletteBytes] = {};
  Picture screen;  // the screen as last taken, when it is halved
  Picture frame;   // the frame at the output's size
  HalfSizer half;
};

// After the palette is loaded.
FrameMaker StartFrameMaker(int scale);
// Makes `frame` of what the screen shows now.
const Picture& TakeFrame(FrameMaker& maker);
