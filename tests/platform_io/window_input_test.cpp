// The window's events as the programs read them: keys turned into codes
// through the code table, typed text, shift states, the window's close, keys
// dropped after a child ran, and mouse motion while the window captures the
// pointer. Run as the display tests are (window_display_test.cpp).
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse_interrupt.h"
#include "tests/platform_io/key_codes.h"
#include "tests/platform_io/window_fixture.h"

namespace {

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
  DropKeysTypedWhileAChildRan();
  PumpInput();
  EXPECT_EQ(ReadEverything(), "z") << "a key in the buffer before the child stays";
  PushText("k");
  PumpInput();
  EXPECT_EQ(ReadEverything(), "k") << "keys typed afterwards come through";
}

TEST_F(Window, AQuickClickReadsAsAPressThenARelease) {
  MouseRegisters reset;
  reset.ax = 0;
  MouseInterrupt(reset);  // captures the mouse
  auto buttons = [] {
    MouseRegisters state;
    state.ax = 3;
    MouseInterrupt(state);
    return state.bx;
  };
  // Pressed and let go before the program looked: held for the reads that
  // follow, let go once it has lasted as long as a click.
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  PumpInput();
  EXPECT_EQ(buttons(), 1);
  EXPECT_EQ(buttons(), 1) << "read again at once";
  SDL_Delay(60);
  EXPECT_EQ(buttons(), 0);
  // A left click while the right button is held.
  PushButton(SDL_BUTTON_RIGHT, true);
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  PumpInput();
  EXPECT_EQ(buttons(), 3);
  SDL_Delay(60);
  EXPECT_EQ(buttons(), 2);
  PushButton(SDL_BUTTON_RIGHT, false);
  PumpInput();
  EXPECT_EQ(buttons(), 0);
  // A click the program did not read for a while (it waited for a key) is
  // forgotten.
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  PumpInput();
  SDL_Delay(300);
  EXPECT_EQ(buttons(), 0);
  CaptureMouse(false);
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
