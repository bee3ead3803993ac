// The indexed screen drawn into the 32-bit pixels of a window of any size:
// the screen's shape kept, centred, black bars around it. A window as large
// as the screen or larger repeats screen pixels (nearest, so every pixel
// stays sharp); a smaller one averages the screen pixels each window pixel
// covers, so a one-pixel line never drops out. Only the window pixels that
// show a changed part of the screen need drawing again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"  // kPaletteBytes

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where the screen stands in a window of that size.
PixelRect FitScreen(int windowWidth, int windowHeight);

// The palette as a window of 32-bit pixels takes it: 8 bits a channel at
// these shifts, plus the bits that make a pixel opaque.
struct FrameColours {
  uint32_t packed[256] = {};
  uint8_t rgb[256][3] = {};
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t opaque = 0;
};
// rgb8: 256 x red, green, blue of 8 bits (the expanded palette).
void SetFrameColours(FrameColours* colours, const uint8_t rgb8[kPaletteBytes]);
uint32_t PackColour(const FrameColours& colours, int red, int green, int blue);

// Which screen pixels make each window pixel, along one axis: from first,
// count pixels with weights (of 256) starting at weightAt.
struct ScaleTap {
  int first = 0;
  int count = 0;
  int weightAt = 0;
};

struct FrameScaler {
  int windowWidth = 0;
  int windowHeight = 0;
  PixelRect fit;
  bool nearest = true;  // one screen pixel for each window pixel
  std::vector<ScaleTap> tapsX, tapsY;  // along the fit's columns and rows
  std::vector<uint16_t> weights;
};

void PrepareScaler(FrameScaler* scaler, int windowWidth, int windowHeight);

// The window pixels that show some of the given screen pixels, inside the fit.
PixelRect WindowAreaOf(const FrameScaler& scaler, const PixelRect& screenArea);

// Draws the window pixels of area (inside the fit) from the screen's indices
// (1024 x 768, row by row). pixels is the window's top-left pixel, pitch its
// row length in bytes.
void DrawScaled(const FrameScaler& scaler, const uint8_t* indices, const FrameColours& colours, uint32_t* pixels,
                int pitch, const PixelRect& area);
// Paints the window outside the fit.
void DrawBars(const FrameScaler& scaler, uint32_t black, uint32_t* pixels, int pitch);
