// The window tests' shared ground: one window for the whole run (on SDL's
// offscreen video driver unless the run names another), events pushed as a
// display would send them, and the window's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/input_source.h"
#include "platform/key_buffer.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "tests/platform_io/key_codes.h"

SDL_Window* TheWindow();
void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);
void PushText(const char* text);
void PushMotion(int dx, int dy);
void PushButton(Uint8 button, bool down);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The colour the window shows at (x, y); -1s when it cannot be read.
Rgb WindowColourAt(int x, int y);
std::string VideoDriver();

// The window's size as its pixels read back, once it has taken the size
// asked for (a display applies a resize when its events have been taken).
bool WindowTakesSize(int width, int height);
void ResizeWindow(int width, int height);

// Entry 1 green, 2 white, 3 red, 4 blue; the rest black.
void SetTestPalette();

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
