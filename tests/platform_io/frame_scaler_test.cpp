// The screen drawn into window pixels of any size: where it stands, that no
// screen pixel or thin line is lost growing or shrinking, flat colours stay
// exact, and redrawing only the window pixels of a change gives the same
// window as drawing it all again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/screen.h"

namespace {

// A window of 32-bit pixels, 0x00RRGGBB, with a pitch wider than its rows so
// nothing may write past a row's end unseen.
struct TestWindow {
  int width = 0;
  int height = 0;
  int pitchPixels = 0;
  std::vector<uint32_t> pixels;
  TestWindow(int w, int h) : width(w), height(h), pitchPixels(w + 3), pixels(std::size_t(w + 3) * h, 0xDEADBEEF) {}
  int Pitch() const { return pitchPixels * 4; }
  uint32_t At(int x, int y) const { return pixels[std::size_t(y) * pitchPixels + x]; }
};

// Colour 0 black, 1 white, 2 pure red, 3 a mid grey-green, the rest a ramp.
FrameColours TestColours() {
  uint8_t rgb8[768];
  for (int i = 0; i < 256; ++i) {
    rgb8[3 * i] = static_cast<uint8_t>(i);
    rgb8[3 * i + 1] = static_cast<uint8_t>(255 - i);
    rgb8[3 * i + 2] = static_cast<uint8_t>(i / 2);
  }
  const uint8_t fixed[4][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {100, 150, 100}};
  for (int i = 0; i < 4; ++i) std::copy(fixed[i], fixed[i] + 3, rgb8 + 3 * i);
  FrameColours colours;
  SetFrameColours(&colours, rgb8);
  return colours;
}

void DrawWhole(const FrameScaler& scaler, const std::vector<uint8_t>& screen, TestWindow* window) {
  const FrameColours colours = TestColours();
  DrawBars(scaler, 0, window->pixels.data(), window->Pitch());
  DrawScaled(scaler, screen.data(), colours, window->pixels.data(), window->Pitch(), scaler.fit);
}

TEST(FrameScaler, TheScreenStandsCentredWithItsShapeKept) {
  const struct {
    int width, height;
    PixelRect fit;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   {1200, 600, {200, 0, 800, 600}},  {800, 800, {0, 100, 800, 600}},
      {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}}, {2048, 1536, {0, 0, 2048, 1536}},
      {640, 480, {0, 0, 640, 480}},     {1025, 768, {0, 0, 1024, 768}},   {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    PixelRect fit = FitScreen(c.width, c.height);
    EXPECT_EQ(fit, c.fit) << c.width << " x " << c.height << ": got " << fit.x << ", " << fit.y << ", " << fit.width
                          << " x " << fit.height;
  }
}

TEST(FrameScaler, BarsAreBlackAndNothingIsWrittenOutsideTheWindow) {
  std::vector<uint8_t> screen(kScreenBytes, 1);
  TestWindow window(1200, 600);
  FrameScaler scaler;
  PrepareScaler(&scaler, window.width, window.height);
  DrawWhole(scaler, screen, &window);
  EXPECT_EQ(window.At(0, 0), 0u);
  EXPECT_EQ(window.At(199, 300), 0u) << "left bar";
  EXPECT_EQ(window.At(200, 300), 0xFFFFFFu) << "the screen's first column";
  EXPECT_EQ(window.At(999, 599), 0xFFFFFFu) << "the screen's last pixel";
  EXPECT_EQ(window.At(1000, 300), 0u) << "right bar";
  EXPECT_EQ(window.At(1199, 599), 0u);
  for (int y = 0; y < window.height; ++y)
    for (int x = window.width; x < window.pitchPixels; ++x)
      ASSERT_EQ(window.At(x, y), 0xDEADBEEFu) << "beyond the row's end at " << x << ", " << y;
}

// A one-pixel white line on black at each screen column in turn, seen along
// the window's middle row: how many window columns show it, and how bright
// it is there at most.
struct LineSeen {
  int columns = 0;
  int brightest = 0;
};
std::vector<LineSeen> ShowEachVerticalLine(int windowWidth, int windowHeight) {
  std::vector<uint8_t> screen(kScreenBytes, 0);
  TestWindow window(windowWidth, windowHeight);
  FrameScaler scaler;
  PrepareScaler(&scaler, windowWidth, windowHeight);
  const FrameColours colours = TestColours();
  const int row = windowHeight / 2;
  std::vector<LineSeen> seen(kScreenWidth);
  for (int column = 0; column < kScreenWidth; ++column) {
    for (int y = 0; y < kScreenHeight; ++y) screen[y * kScreenWidth + column] = 1;
    DrawScaled(scaler, screen.data(), colours, window.pixels.data(), window.Pitch(),
               {scaler.fit.x, row, scaler.fit.width, 1});
    for (int x = 0; x < windowWidth; ++x) {
      int green = static_cast<int>(window.At(x, row) >> 8 & 0xFF);
      if (green > 0) ++seen[column].columns;
      seen[column].brightest = std::max(seen[column].brightest, green);
    }
    for (int y = 0; y < kScreenHeight; ++y) screen[y * kScreenWidth + column] = 0;
  }
  return seen;
}

TEST(FrameScaler, GrowingShowsEveryScreenColumnSharpAndWhole) {
  const struct {
    int width, height;
    int minColumns, maxColumns;
  } windows[] = {{1024, 768, 1, 1}, {1440, 1080, 1, 2}, {2048, 1536, 2, 2}, {1280, 960, 1, 2}};
  for (const auto& w : windows) {
    std::vector<LineSeen> seen = ShowEachVerticalLine(w.width, w.height);
    for (int column = 0; column < kScreenWidth; ++column) {
      ASSERT_EQ(seen[column].brightest, 255) << "column " << column << " in " << w.width << " x " << w.height;
      ASSERT_GE(seen[column].columns, w.minColumns) << "column " << column << " in " << w.width << " x " << w.height;
      ASSERT_LE(seen[column].columns, w.maxColumns) << "column " << column << " in " << w.width << " x " << w.height;
    }
  }
}

// Shrunk, a line shares its light between at most two window columns; the
// brighter one keeps at least half of what the line gives a window pixel.
TEST(FrameScaler, ShrinkingNeverLosesAOnePixelLine) {
  const struct {
    int width, height;
    int leastBrightness;
  } windows[] = {{973, 730, 115}, {768, 576, 90}, {512, 384, 125}, {300, 225, 35}};
  for (const auto& w : windows) {
    std::vector<LineSeen> seen = ShowEachVerticalLine(w.width, w.height);
    for (int column = 0; column < kScreenWidth; ++column) {
      ASSERT_GE(seen[column].brightest, w.leastBrightness) << "column " << column << " in " << w.width << " x "
                                                           << w.height;
      ASSERT_LE(seen[column].columns, 2) << "column " << column << " in " << w.width << " x " << w.height;
    }
  }
}

TEST(FrameScaler, AFlatColourStaysExactlyThatColourAtAnySize) {
  std::vector<uint8_t> screen(kScreenBytes, 3);  // 100, 150, 100
  for (auto [width, height] : {std::pair{1024, 768}, {973, 730}, {600, 450}, {333, 250}, {1500, 1125}, {7, 5}}) {
    TestWindow window(width, height);
    FrameScaler scaler;
    PrepareScaler(&scaler, width, height);
    DrawWhole(scaler, screen, &window);
    for (int y = scaler.fit.y; y < scaler.fit.y + scaler.fit.height; ++y)
      for (int x = scaler.fit.x; x < scaler.fit.x + scaler.fit.width; ++x)
        ASSERT_EQ(window.At(x, y), 0x649664u) << x << ", " << y << " in " << width << " x " << height;
  }
}

TEST(FrameScaler, AveragingMixesTheColoursItCovers) {
  // Half the size: each window pixel covers two by two screen pixels.
  std::vector<uint8_t> screen(kScreenBytes, 0);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) screen[y * kScreenWidth + x] = (x + y) % 2 == 0 ? 1 : 2;
  TestWindow window(512, 384);
  FrameScaler scaler;
  PrepareScaler(&scaler, window.width, window.height);
  DrawWhole(scaler, screen, &window);
  EXPECT_EQ(window.At(10, 10), 0xFF8080u) << "white and red checked: half white, half red";
  EXPECT_EQ(window.At(511, 383), 0xFF8080u);
}

// Draw the whole window, change small parts of the screen, redraw only the
// window pixels of each change: the window must be what drawing it all anew
// gives.
TEST(FrameScaler, RedrawingAChangedAreaGivesTheSameWindowAsDrawingItAll) {
  std::mt19937 random(1234);
  for (auto [width, height] :
       {std::pair{1024, 768}, {1440, 1080}, {1200, 600}, {800, 800}, {700, 525}, {512, 384}, {333, 250}}) {
    std::vector<uint8_t> screen(kScreenBytes);
    for (uint8_t& pixel : screen) pixel = static_cast<uint8_t>(random() % 8);
    FrameScaler scaler;
    PrepareScaler(&scaler, width, height);
    TestWindow partly(width, height);
    DrawWhole(scaler, screen, &partly);
    const FrameColours colours = TestColours();
    for (int change = 0; change < 40; ++change) {
      PixelRect area{static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight), 0, 0};
      area.width = std::min<int>(1 + random() % 40, kScreenWidth - area.x);
      area.height = std::min<int>(1 + random() % 40, kScreenHeight - area.y);
      if (change == 0) area = {0, 0, 1, 1};
      if (change == 1) area = {kScreenWidth - 1, kScreenHeight - 1, 1, 1};
      for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) screen[y * kScreenWidth + x] = 8 + change;
      DrawScaled(scaler, screen.data(), colours, partly.pixels.data(), partly.Pitch(), WindowAreaOf(scaler, area));
    }
    TestWindow whole(width, height);
    DrawWhole(scaler, screen, &whole);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(partly.At(x, y), whole.At(x, y)) << x << ", " << y << " in " << width << " x " << height;
  }
}

}  // namespace
