// The window: colours of the 6-bit palette as shown, the screen's shape kept
// in a window of another shape, and window events turned into key codes,
// shift states and mouse motion. Runs on SDL's offscreen video driver, so it
// needs no display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "tests/platform_io/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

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

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The software renderer draws into a window surface that follows the
    // window's size; the offscreen GL surface keeps its first size.
    setenv("SDL_RENDER_DRIVER", "software", 1);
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
    if (!opened) GTEST_SKIP() << "no offscreen window: " << why;
    SDL_SetWindowSize(TheWindow(), kScreenWidth, kScreenHeight);
    PumpInput();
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

TEST_F(Window, ScreenKeepsItsShapeWithBlackBarsInAWideWindow) {
  uint8_t palette[768] = {};
  palette[3 * 1 + 1] = 63;  // entry 1 green
  SetPaletteEntries(palette);
  std::fill(ScreenPixels(), ScreenPixels() + kScreenBytes, 1);
  SDL_SetWindowSize(TheWindow(), 1200, 600);
  PumpInput();
  ShowScreen();
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadWindowPixels(&pixels, &width, &height));
  ASSERT_EQ(width, 1200);
  ASSERT_EQ(height, 600);
  // 600 rows high means 800 columns wide, centred: bars of 200 each side.
  EXPECT_EQ(WindowColourAt(100, 300), (Rgb{0, 0, 0})) << "left bar";
  EXPECT_EQ(WindowColourAt(1100, 300), (Rgb{0, 0, 0})) << "right bar";
  EXPECT_EQ(WindowColourAt(205, 5), (Rgb{0, 255, 0})) << "screen's top left corner";
  EXPECT_EQ(WindowColourAt(995, 595), (Rgb{0, 255, 0})) << "screen's bottom right corner";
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
  PushKey(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE);
  PushMotion(-10, -10);
  PumpInput();
  EXPECT_EQ(where(), std::make_pair(512, 384)) << "captured again";
  EXPECT_EQ(ReadEverything(), "") << "F12 gives no key";
  CaptureMouse(false);
}

}  // namespace
