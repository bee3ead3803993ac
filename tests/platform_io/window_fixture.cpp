/*
 * Drives one SDL window from the outside and reads back what it shows. The push helpers put
 * made-up events on SDL's queue, where they wait until PumpInput takes them. Resizing polls until
 * the pixels read back have the size asked for, and colours come from that same read-back.
 */
#include "tests/platform_io/window_fixture.h"

#include <vector>

#include "platform/display.h"

// SDL's video start-up leaves allocations behind inside system libraries
// (dbus, the X11 and GL drivers), so a sanitizer build reports no leaks here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

SDL_Window* TheWindow() {
  // Finds the first live window with an id from 1 to 15, so no handle has to be kept.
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
  // The modifiers travel in this event alone; SDL's own modifier state stays as it was.
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

void PushButton(Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

void PushMotion(int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb WindowColourAt(int x, int y) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  // No real channel is -1, so a failed read never equals an expected colour.
  if (!ReadWindowPixels(&pixels, &width, &height) || x >= width || y >= height) return {-1, -1, -1};
  uint32_t argb = pixels[static_cast<std::size_t>(y) * width + x];
  return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

std::string VideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

bool WindowTakesSize(int width, int height) {
  // Each pass takes waiting events and redraws before measuring; giving up takes at least 200 x 10
  // ms, two seconds.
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
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(WindowTakesSize(width, height)) << "the window did not take the size " << width << " x " << height;
}

void SetTestPalette() {
  uint8_t palette[768] = {};
  // Index 3 * entry + channel: 4 is entry 1's green, at the six-bit maximum 63.
  palette[3 * 1 + 1] = 63;
  palette[3 * 2] = palette[3 * 2 + 1] = palette[3 * 2 + 2] = 63;
  palette[3 * 3] = 63;
  palette[3 * 4 + 2] = 63;
  SetPaletteEntries(palette);
}

bool Window::opened = false;
std::string Window::why;
