// A fresh black screen for every test, with the drawing state set to known
// values, and small readers of what ended up on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "platform/draw.h"
#include "platform/screen.h"

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    SetColor(15);
    SetLineStyle(LineStyle::Solid, kNormalWidth);
    SetFillStyle(15);
    SetTextStyle(Font::Default, kHorizontal, 1);
    GraphResult();
    ClearDevice();
  }
  void TearDown() override { CloseScreen(); }
};

inline uint8_t At(int x, int y) { return ScreenPixels()[y * kScreenWidth + x]; }

// Every pixel that is not colour 0.
inline PixelSet Painted() {
  PixelSet painted;
  const uint8_t* screen = ScreenPixels();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (screen[y * kScreenWidth + x] != 0) painted.insert({x, y});
  return painted;
}

inline Box BoundsOf(const PixelSet& pixels) {
  if (pixels.empty()) return Box{};
  Box box{kScreenWidth, kScreenHeight, -1, -1};
  for (auto [x, y] : pixels) {
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

inline PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
  PixelSet shifted;
  for (auto [x, y] : pixels) shifted.insert({x + dx, y + dy});
  return shifted;
}

// Only the pixels that lie on the screen.
inline PixelSet OnScreenOnly(const PixelSet& pixels) {
  PixelSet visible;
  for (auto [x, y] : pixels)
    if (x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY) visible.insert({x, y});
  return visible;
}

// The pixels something draws on a black screen; the screen is black again after.
template <typename Drawing>
PixelSet PaintedBy(Drawing drawing) {
  ClearDevice();
  drawing();
  PixelSet painted = Painted();
  ClearDevice();
  return painted;
}
