// The window as the user sees it: colours of the 6-bit palette as shown,
// only what changed sent, the screen's shape kept in a window of any size and
// in full screen, and the picture reaching the display. By default it runs on
// SDL's offscreen video driver, so it needs no display; CMakeLists.txt runs it
// again in Xvfb on the x11 driver, and each way once more with the GPU
// renderer instead of the window surface.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/screen.h"
#include "tests/platform_io/key_codes.h"
#include "tests/platform_io/window_fixture.h"
#include "tests/platform_io/x11_readback.h"

namespace {

// Each 6-bit level 0..63 in red, green and blue: entries 0..63 hold it as
// red, green falling and blue rising in steps; the screen shows them in 64
// columns of 16 pixels.
TEST_F(Window, EverySixBitLevelIsShownAsItsEightBitColour) {
  uint8_t palette[768] = {};
  for (int level = 0; level < 64; ++level) {
    palette[3 * level] = static_cast<uint8_t>(level);
    palette[3 * level + 1] = static_cast<uint8_t>(63 - level);
    palette[3 * level + 2] = static_cast<uint8_t>(level);
  }
  SetPaletteEntries(palette);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ScreenPixels()[y * kScreenWidth + x] = static_cast<uint8_t>(x / 16);
  ShowScreen();

  std::vector<int> shown(64);
  for (int level = 0; level < 64; ++level) {
    Rgb colour = WindowColourAt(level * 16 + 8, 384);
    shown[level] = colour.r;
    EXPECT_EQ(colour.r, colour.b) << "level " << level;
  }
  EXPECT_EQ(shown[0], 0) << "black stays black";
  EXPECT_EQ(shown[63], 255) << "full level is full white";
  for (int level = 0; level < 64; ++level) {
    EXPECT_EQ(shown[level] >> 2, level) << "the DAC's six bits lead";
    if (level > 0) {
      EXPECT_GT(shown[level], shown[level - 1]) << "levels keep their order";
    }
    EXPECT_EQ(WindowColourAt(level * 16 + 8, 100).g, shown[63 - level]) << "green of entry " << level;
  }
  const int known[][2] = {{1, 4}, {16, 65}, {31, 125}, {32, 130}, {48, 195}, {62, 251}};
  for (const auto& pair : known) EXPECT_EQ(shown[pair[0]], pair[1]) << "level " << pair[0];
}

TEST_F(Window, PaletteChangeIsShownWithoutAnyPixelChange) {
  uint8_t palette[768] = {};
  palette[3 * 9] = 63;
  SetPaletteEntries(palette);
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 9);
  ShowScreen();
  EXPECT_EQ(WindowColourAt(512, 384), (Rgb{255, 0, 0}));
  palette[3 * 9] = 0;
  palette[3 * 9 + 2] = 63;
  SetPaletteEntries(palette);
  ShowScreen();
  EXPECT_EQ(WindowColourAt(512, 384), (Rgb{0, 0, 255}));
}

TEST_F(Window, SmallChangesAfterAFullFrameAreShownAndTheRestStays) {
  uint8_t palette[768] = {};
  palette[3 * 1] = 63;      // 1 red
  palette[3 * 2 + 2] = 63;  // 2 blue
  SetPaletteEntries(palette);
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  ShowScreen();
  ScreenPixels()[700 * kScreenWidth + 5] = 2;
  std::fill(ScreenPixels() + 100 * kScreenWidth, ScreenPixels() + 103 * kScreenWidth, 2);
  ScreenPixels()[767 * kScreenWidth + 1023] = 2;
  ShowScreen();
  EXPECT_EQ(WindowColourAt(5, 700), (Rgb{0, 0, 255})) << "a single pixel";
  EXPECT_EQ(WindowColourAt(500, 101), (Rgb{0, 0, 255})) << "a band of rows";
  EXPECT_EQ(WindowColourAt(1023, 767), (Rgb{0, 0, 255})) << "the last pixel";
  EXPECT_EQ(WindowColourAt(6, 700), (Rgb{255, 0, 0})) << "beside the pixel";
  EXPECT_EQ(WindowColourAt(500, 99), (Rgb{255, 0, 0})) << "above the band";
  EXPECT_EQ(WindowColourAt(500, 103), (Rgb{255, 0, 0})) << "below the band";
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  ShowScreen();
  EXPECT_EQ(WindowColourAt(500, 101), (Rgb{255, 0, 0})) << "changed back";
}

// Which way frames take. On the offscreen driver the renderer is SDL's
// software one, no GPU: the window surface, unless the renderer is asked for.
// A run on another display names what it expects (CMakeLists.txt).
TEST_F(Window, FramesTakeTheWayTheDisplayCallsFor) {
  const char* named = std::getenv("TRAK_TEST_PRESENT_PATH");
  const char* present = std::getenv("TRAK_PRESENT");
  std::string expected = named != nullptr ? named : "";
  if (named == nullptr && VideoDriver() == "offscreen")
    expected = present != nullptr && std::string(present) == "gpu" ? "gpu renderer (software)" : "window surface";
  if (expected.empty()) GTEST_SKIP() << "this run on " << VideoDriver() << " names no expected way (TRAK_TEST_PRESENT_PATH)";
  EXPECT_EQ(WindowPresentPath().substr(0, expected.size()), expected) << "the way: " << WindowPresentPath();
}

TEST_F(Window, TheScreenKeepsItsShapeInAWindowOfAnySize) {
  SetTestPalette();
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  const struct {
    int width, height;
    int left, top, right, bottom;  // the screen's first and last window pixels
  } cases[] = {
      {1200, 600, 200, 0, 999, 599},     // wide: bars left and right
      {800, 800, 0, 100, 799, 699},      // tall: bars above and below
      {640, 480, 0, 0, 639, 479},        // smaller, the same shape
      {1536, 1152, 0, 0, 1535, 1151},    // larger
      {1300, 700, 183, 0, 1115, 699},    // larger and wide
  };
  for (const auto& c : cases) {
    ResizeWindow(c.width, c.height);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowPixels(&pixels, &width, &height));
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_EQ(WindowColourAt(c.left + 2, c.top + 2), (Rgb{0, 255, 0})) << "top left of the screen in " << size;
    EXPECT_EQ(WindowColourAt(c.right - 2, c.bottom - 2), (Rgb{0, 255, 0})) << "bottom right of the screen in " << size;
    EXPECT_EQ(WindowColourAt((c.left + c.right) / 2, (c.top + c.bottom) / 2), (Rgb{0, 255, 0})) << size;
    if (c.left > 0) {
      EXPECT_EQ(WindowColourAt(c.left - 2, c.height / 2), (Rgb{0, 0, 0})) << "left bar in " << size;
      EXPECT_EQ(WindowColourAt(c.right + 2, c.height / 2), (Rgb{0, 0, 0})) << "right bar in " << size;
    }
    if (c.top > 0) {
      EXPECT_EQ(WindowColourAt(c.width / 2, c.top - 2), (Rgb{0, 0, 0})) << "top bar in " << size;
      EXPECT_EQ(WindowColourAt(c.width / 2, c.bottom + 2), (Rgb{0, 0, 0})) << "bottom bar in " << size;
    }
  }
}

// A route line one pixel wide must stay visible in a window smaller than
// the screen.
TEST_F(Window, AOnePixelLineStaysVisibleInASmallerWindow) {
  SetTestPalette();
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 0);
  for (int y = 0; y < kScreenHeight; ++y) ScreenPixels()[y * kScreenWidth + 301] = 2;
  std::fill(ScreenPixels() + 457 * kScreenWidth, ScreenPixels() + 458 * kScreenWidth, 2);
  for (auto [windowWidth, windowHeight] : {std::pair{768, 576}, {896, 672}}) {
    ResizeWindow(windowWidth, windowHeight);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowPixels(&pixels, &width, &height));
    auto green = [&](int x, int y) { return static_cast<int>(pixels[static_cast<std::size_t>(y) * width + x] >> 8 & 0xFF); };
    int brightestAcross = 0, brightestDown = 0;
    for (int x = 0; x < width; ++x) brightestAcross = std::max(brightestAcross, green(x, 100));
    for (int y = 0; y < height; ++y) brightestDown = std::max(brightestDown, green(100, y));
    EXPECT_GE(brightestAcross, 64) << "the vertical line in " << windowWidth << " x " << windowHeight;
    EXPECT_GE(brightestDown, 64) << "the horizontal line in " << windowWidth << " x " << windowHeight;
  }
}

// After a resize the window is sent whole: the changes shown before it and
// after it are all there.
TEST_F(Window, ChangesBeforeAndAfterAResizeAreAllShown) {
  SetTestPalette();
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  ShowScreen();
  std::fill(ScreenPixels() + 100 * kScreenWidth, ScreenPixels() + 110 * kScreenWidth, 3);
  ShowScreen();
  ResizeWindow(512, 384);
  std::fill(ScreenPixels() + 600 * kScreenWidth, ScreenPixels() + 610 * kScreenWidth, 4);
  ShowScreen();
  EXPECT_EQ(WindowColourAt(256, 52), (Rgb{255, 0, 0})) << "the red band, drawn before the resize";
  EXPECT_EQ(WindowColourAt(256, 302), (Rgb{0, 0, 255})) << "the blue band, drawn after it";
  EXPECT_EQ(WindowColourAt(256, 200), (Rgb{0, 255, 0}));
}

// The screen's place in a window: the bounding box of the pixels that are
// not black.
struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;
};
Box LitBox(const std::vector<uint32_t>& pixels, int width, int height) {
  Box box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) == 0) continue;
      if (box.left < 0 || x < box.left) box.left = x;
      if (box.top < 0) box.top = y;
      box.right = std::max(box.right, x);
      box.bottom = y;
    }
  return box;
}

TEST_F(Window, FullScreenShowsTheScreenLetterboxedOnTheWholeDisplayAndF11ComesBack) {
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  if (display.w == kScreenWidth && display.h == kScreenHeight)
    GTEST_SKIP() << "the display is " << display.w << " x " << display.h << ", the window's own size";
  SetTestPalette();
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  ShowScreen();
  PushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  ASSERT_TRUE(WindowTakesSize(display.w, display.h)) << "full screen should be " << display.w << " x " << display.h;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadWindowPixels(&pixels, &width, &height));
  int serverWidth = 0, serverHeight = 0;
  if (X11WindowSize(TheWindow(), &serverWidth, &serverHeight) && (serverWidth != width || serverHeight != height))
    GTEST_SKIP() << "the X server keeps the window at " << serverWidth << " x " << serverHeight
                 << " in full screen: no window manager runs";
  Box box = LitBox(pixels, width, height);
  int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
  EXPECT_TRUE(boxWidth == width || boxHeight == height) << "the screen fills the display's width or height";
  EXPECT_LE(std::abs(boxWidth * 3 - boxHeight * 4), 4) << boxWidth << " x " << boxHeight << " is not 4:3 (at "
                                                        << box.left << ", " << box.top << " in " << width << " x "
                                                        << height << ")";
  EXPECT_LE(std::abs(box.left - (width - 1 - box.right)), 1) << "centred across";
  EXPECT_LE(std::abs(box.top - (height - 1 - box.bottom)), 1) << "centred down";
  PushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(WindowTakesSize(kScreenWidth, kScreenHeight)) << "F11 again gives the window its size back";
  EXPECT_EQ(ReadEverything(), "") << "F11 gives no key";
}

// What reaches the X server is what the window holds: read back from the
// display itself, every pixel, after a whole frame and after a small change.
TEST_F(Window, ThePictureReachesTheDisplay) {
  if (!X11ReadbackBuilt()) GTEST_SKIP() << "built without the X11 library, so the display cannot be read back";
  if (VideoDriver() != "x11")
    GTEST_SKIP() << "the display is read back on the x11 driver (this run: " << VideoDriver() << ")";
  SetTestPalette();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ScreenPixels()[y * kScreenWidth + x] = static_cast<uint8_t>(1 + (x / 64 + y / 64) % 4);
  // Sizes that keep the window inside the X server's screen: what lies off
  // it cannot be read back.
  for (auto [width, height] : {std::pair{kScreenWidth, kScreenHeight}, {900, 500}, {1150, 850}}) {
    ResizeWindow(width, height);
    for (int step = 0; step < 2; ++step) {
      if (step == 1) {
        for (int y = 300; y < 308; ++y)
          std::fill(ScreenPixels() + y * kScreenWidth + 600, ScreenPixels() + y * kScreenWidth + 608, 3);
        ShowScreen();
      }
      const std::string when = std::to_string(width) + " x " + std::to_string(height) +
                               (step == 0 ? ", whole frame" : ", after a small change");
      std::vector<uint32_t> held, shown;
      int heldWidth = 0, heldHeight = 0;
      ASSERT_TRUE(ReadWindowPixels(&held, &heldWidth, &heldHeight));
      ASSERT_TRUE(ReadX11WindowPixels(TheWindow(), heldWidth, heldHeight, &shown)) << "cannot read the display, " << when;
      std::size_t differing = 0;
      for (std::size_t i = 0; i < held.size(); ++i) differing += shown[i] != held[i];
      EXPECT_EQ(differing, 0u) << "pixels the display shows otherwise than the window holds, " << when;
      if (width == kScreenWidth) {
        EXPECT_EQ(shown[static_cast<std::size_t>(303) * heldWidth + 603] & 0xFFFFFF, step == 0 ? 0xFFFFFFu : 0xFF0000u)
            << when;
        EXPECT_EQ(shown[static_cast<std::size_t>(10) * heldWidth + 10] & 0xFFFFFF, 0x00FF00u) << when;
      }
    }
  }
}

}  // namespace
