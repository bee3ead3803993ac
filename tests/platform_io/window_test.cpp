// The window: colours of the 6-bit palette as shown, the screen's shape kept
// in a window of any size and in full screen, the picture reaching the
// display, and window events turned into key codes, shift states and mouse
// motion. By default it runs on SDL's offscreen video driver, so it needs no
// display; CMakeLists.txt runs it again in Xvfb on the x11 driver, and each
// way once more with the GPU renderer instead of the window surface.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "tests/platform_io/key_codes.h"
#include "platform/mouse_interrupt.h"
#include "platform/screen.h"
#include "tests/platform_io/x11_readback.h"

// SDL's video start-up leaves allocations behind inside system libraries
// (dbus, the X11 and GL drivers), so a sanitizer build reports no leaks here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

void PushMotion(int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb WindowColourAt(int x, int y) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!ReadWindowPixels(&pixels, &width, &height) || x >= width || y >= height) return {-1, -1, -1};
  uint32_t argb = pixels[static_cast<std::size_t>(y) * width + x];
  return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

std::string VideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

// The window's size as its pixels read back, once it has taken the size
// asked for (a display applies a resize when its events have been taken).
bool WindowTakesSize(int width, int height) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    PumpInput();
    ShowScreen();
    std::vector<uint32_t> pixels;
    int shownWidth = 0, shownHeight = 0;
    if (ReadWindowPixels(&pixels, &shownWidth, &shownHeight) && shownWidth == width && shownHeight == height)
      return true;
    SDL_Delay(10);
  }
  return false;
}

void ResizeWindow(int width, int height) {
  SDL_SetWindowSize(TheWindow(), width, height);
  ASSERT_TRUE(WindowTakesSize(width, height)) << "the window did not take the size " << width << " x " << height;
}

// Entry 1 green, 2 white, 3 red, 4 blue; the rest black.
void SetTestPalette() {
  uint8_t palette[768] = {};
  palette[3 * 1 + 1] = 63;
  palette[3 * 2] = palette[3 * 2 + 1] = palette[3 * 2 + 2] = 63;
  palette[3 * 3] = 63;
  palette[3 * 4 + 2] = 63;
  SetPaletteEntries(palette);
}

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A driver named for the run (x11 under Xvfb) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The offscreen driver's GL surface keeps its first size; SDL's software
    // renderer follows the window's size, so the renderer's way is tested on it.
    if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "offscreen") == 0) setenv("SDL_RENDER_DRIVER", "software", 0);
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    opened = OpenDisplay("window test", &whyNot);
    why = whyNot;
  }
  static void TearDownTestSuite() {
    CloseDisplay();
    CloseScreen();
  }
  void SetUp() override {
    if (!opened)
      GTEST_SKIP() << "no window could be opened on the " << std::getenv("SDL_VIDEODRIVER") << " video driver: " << why;
    if ((SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) SDL_SetWindowFullscreen(TheWindow(), 0);
    ResizeWindow(kScreenWidth, kScreenHeight);
    ReadEverything();
    SetWindowCloseKeys(ExtendedKeyCodes(kScanF10));
  }
  static bool opened;
  static std::string why;
};
bool Window::opened = false;
std::string Window::why;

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

TEST_F(Window, KeyEventsGoThroughTheCodeTable) {
  const struct {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    std::string codes;
    const char* what;
  } cases[] = {
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, ExtendedKeyCodes(kScanAltX), "Alt-X"},
      {SDL_SCANCODE_Q, SDLK_x, KMOD_RALT, ExtendedKeyCodes(kScanAltX), "Alt and the key labelled X on another layout"},
      {SDL_SCANCODE_0, SDLK_0, KMOD_LALT, ExtendedKeyCodes(kScanAlt0), "Alt-0"},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, ExtendedKeyCodes(kScanCtrlF10), "Ctrl-F10"},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, ExtendedKeyCodes(84), "Shift-F1"},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_RCTRL, std::string(1, kKeyCtrlQ), "Ctrl-Q"},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ExtendedKeyCodes(kScanLeft), "Left"},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ExtendedKeyCodes(kScanUp), "keypad 8 without Num Lock"},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "", "keypad 8 with Num Lock types text instead"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, std::string(1, kKeyEnter), "Enter"},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_CAPS, std::string(1, kKeyEscape), "Esc with Caps Lock"},
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "", "a types text instead"},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, "", "F12 is the window's"},
  };
  for (const auto& c : cases) {
    PushKey(c.scancode, c.sym, c.mod);
    PumpInput();
    EXPECT_EQ(ReadEverything(), c.codes) << c.what;
  }
  PushKey(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE);  // the mouse back, as it was
  PumpInput();
}

TEST_F(Window, F11SwitchesFullScreenAndGivesNoKey) {
  auto fullScreen = [] { return (SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(fullScreen());
  PushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  PumpInput();
  EXPECT_TRUE(fullScreen());
  PushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  PumpInput();
  EXPECT_FALSE(fullScreen());
  EXPECT_EQ(ReadEverything(), "");
}

TEST_F(Window, TextFollowsTheModifiersOfTheKeyBeforeIt) {
  PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  PushText("a");
  PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  PushText("a");
  PushKey(SDL_SCANCODE_E, SDLK_e, KMOD_LALT);
  PushText("e");
  PushKey(SDL_SCANCODE_E, SDLK_e, KMOD_NONE);
  PushText("\u00E9");
  PumpInput();
  EXPECT_EQ(ReadEverything(), std::string("a\x01") + ExtendedKeyCodes(18) + "\x82");
}

TEST_F(Window, LockKeysSetNoShiftStateBits) {
  const struct {
    SDL_Keymod held;
    int flags;
  } cases[] = {
      {KMOD_CAPS, 0}, {KMOD_NUM, 0}, {SDL_Keymod(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL), 0},
      {KMOD_LSHIFT, 2}, {KMOD_RSHIFT, 1}, {SDL_Keymod(KMOD_LSHIFT | KMOD_RSHIFT | KMOD_CAPS), 3},
      {KMOD_RCTRL, 4}, {KMOD_LALT, 8}, {SDL_Keymod(KMOD_LCTRL | KMOD_RALT | KMOD_NUM), 12},
  };
  for (const auto& c : cases) {
    SDL_SetModState(c.held);
    PumpInput();
    EXPECT_EQ(KeyboardFlags(), c.flags) << "SDL modifiers " << c.held;
  }
  SDL_SetModState(KMOD_NONE);
  PumpInput();
}

TEST_F(Window, ClosingTheWindowTypesTheProgramsCloseKeys) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  PumpInput();
  EXPECT_EQ(ReadEverything(), ExtendedKeyCodes(kScanF10));
  SetWindowCloseKeys(ExtendedKeyCodes(kScanCtrlF10));
  SDL_PushEvent(&quit);
  PumpInput();
  EXPECT_EQ(ReadEverything(), ExtendedKeyCodes(kScanCtrlF10));
}

TEST_F(Window, ClosingTheWindowEndsAProgramWhoseCloseIsAnEnd) {
  SetWindowCloseExit(ProgramExit{0, {"", "PROBE", "", ""}});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  bool ended = false;
  try {
    PumpInput();
  } catch (const ProgramExit& ending) {
    ended = true;
    EXPECT_EQ(ending.code, 0);
    EXPECT_EQ(ending.lines, (std::vector<std::string>{"", "PROBE", "", ""}));
  }
  EXPECT_TRUE(ended) << "closing the window did not end the program";
  EXPECT_EQ(ReadEverything(), "") << "the close typed keys as well";
  // Close keys set again take the end's place.
  SetWindowCloseKeys(ExtendedKeyCodes(kScanF10));
  SDL_PushEvent(&quit);
  PumpInput();
  EXPECT_EQ(ReadEverything(), ExtendedKeyCodes(kScanF10));
}

TEST_F(Window, KeysThatCameWhileAChildRanAreDiscarded) {
  TextTyped("z");
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
  PushText("q");
  DiscardPendingKeys();
  PumpInput();
  EXPECT_EQ(ReadEverything(), "");
  PushText("k");
  PumpInput();
  EXPECT_EQ(ReadEverything(), "k") << "keys typed afterwards come through";
}

TEST_F(Window, MouseMotionCountsWhileCapturedAndF12ReleasesIt) {
  MouseRegisters reset;
  reset.ax = 0;
  MouseInterrupt(reset);  // captures the mouse
  // A display may give the window its focus only now, and SDL drops the
  // motion that waits when it turns relative mode on then.
  for (int pass = 0; pass < 10; ++pass) {
    PumpInput();
    SDL_Delay(10);
  }
  auto where = [] {
    MouseRegisters state;
    state.ax = 3;
    MouseInterrupt(state);
    return std::pair<int, int>(state.cx, state.dx);
  };
  PushMotion(10, 10);
  PumpInput();
  EXPECT_EQ(where(), std::make_pair(522, 389));
  PushKey(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE);
  PushMotion(10, 10);
  PumpInput();
  EXPECT_EQ(where(), std::make_pair(522, 389)) << "released: the desktop has the pointer";
  // Captured again: motion queued meanwhile was the desktop's, and SDL drops
  // it; what comes after counts.
  PushKey(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE);
  PumpInput();
  PushMotion(-10, -10);
  PumpInput();
  EXPECT_EQ(where(), std::make_pair(512, 384)) << "captured again";
  EXPECT_EQ(ReadEverything(), "") << "F12 gives no key";
  CaptureMouse(false);
}

}  // namespace
