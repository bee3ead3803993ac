// The window (SDL2) that shows the indexed screen, and its keyboard and mouse
// events; or, in headless mode, no window and the input script instead.
#include "platform/display.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/headless_script.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/sdl_keys.h"

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The palette as last expanded, and its colours in the texture's format.
  std::array<uint8_t, 768> expandedFrom{};
  std::array<uint32_t, 256> colours{};
  bool coloursValid = false;
  bool uploaded = false;         // the texture holds a screen
  std::vector<uint8_t> lastUploaded;  // the indices the texture shows
  bool captureWanted = false;    // the program uses the mouse
  bool captureReleased = false;  // F12 gave the pointer back to the desktop
  int buttons = 0;
};

Window shown;
bool headlessOpen = false;
std::string closeKeys;
std::optional<ProgramExit> closeExit;

bool VariableSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

std::string ProgramName() { return program_invocation_short_name; }

std::string NoWindowLine(const std::string& cause) {
  return "cannot open a window: " + cause + "; run " + ProgramName() + " in a desktop session, as `xvfb-run ./" +
         ProgramName() + "`, or with " + kHeadlessVariable + "=1 to render without a window";
}

// SDL, the X libraries and the GL drivers may write warnings of their own
// while the window is made and closed; what matters reaches the user as one
// line through whyNot, so their stderr output is muted meanwhile.
struct StderrMuted {
  int saved = -1;
  StderrMuted() {
    std::fflush(stderr);
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0) return;
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    dup2(quiet, STDERR_FILENO);
    close(quiet);
  }
  ~StderrMuted() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  StderrMuted(const StderrMuted&) = delete;
  StderrMuted& operator=(const StderrMuted&) = delete;
};

void DestroyWindow() {
  StderrMuted quiet;
  if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
  if (shown.renderer != nullptr) SDL_DestroyRenderer(shown.renderer);
  if (shown.window != nullptr) SDL_DestroyWindow(shown.window);
  shown = Window{};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

// The largest window of the screen's shape that fits the desktop, up to one
// window pixel per screen pixel.
void WindowSize(int* width, int* height) {
  *width = kScreenWidth;
  *height = kScreenHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  constexpr int kTitleBar = 40;
  double scale = std::min({1.0, usable.w / double(kScreenWidth), (usable.h - kTitleBar) / double(kScreenHeight)});
  if (scale <= 0.1) return;
  *width = static_cast<int>(kScreenWidth * scale);
  *height = static_cast<int>(kScreenHeight * scale);
}

bool OpenWindow(const std::string& title, std::string* whyNot) {
  // SDL's own SIGINT/SIGTERM handlers would turn them into a window close;
  // the screen file's handlers must run instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Smooth scaling: a one-pixel route line must not vanish when the window is
  // smaller than the screen.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  StderrMuted quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *whyNot = NoWindowLine(std::string("the display does not answer (") + SDL_GetError() + ")");
    SDL_Quit();
    return false;
  }
  // Asked for no driver by name, SDL falls back to an invisible one when the
  // display does not answer; that is no window for the user.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!VariableSet("SDL_VIDEODRIVER") && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::string display = VariableSet("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    *whyNot = NoWindowLine("the display " + display + " does not answer");
    SDL_Quit();
    return false;
  }
  int width = 0, height = 0;
  WindowSize(&width, &height);
  shown.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
  if (shown.window != nullptr) shown.renderer = SDL_CreateRenderer(shown.window, -1, 0);
  if (shown.renderer != nullptr)
    shown.texture = SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
  if (shown.texture == nullptr) {
    *whyNot = NoWindowLine(std::string("the window could not be made (") + SDL_GetError() + ")");
    DestroyWindow();
    return false;
  }
  // The renderer keeps the screen's shape: black bars fill the rest.
  SDL_RenderSetLogicalSize(shown.renderer, kScreenWidth, kScreenHeight);
  SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
  SDL_RenderClear(shown.renderer);
  SDL_RenderPresent(shown.renderer);
  SDL_StartTextInput();
  return true;
}

// True when the palette changed and the colours were expanded anew.
bool UpdateColours() {
  const uint8_t* palette = PaletteEntries();
  if (shown.coloursValid && std::memcmp(palette, shown.expandedFrom.data(), 768) == 0) return false;
  std::memcpy(shown.expandedFrom.data(), palette, 768);
  uint8_t rgb8[768];
  ExpandPalette(palette, rgb8);
  for (int i = 0; i < 256; ++i)
    shown.colours[i] = 0xFF000000u | uint32_t(rgb8[3 * i]) << 16 | uint32_t(rgb8[3 * i + 1]) << 8 | rgb8[3 * i + 2];
  shown.coloursValid = true;
  return true;
}

// Converts rows first..first+count-1 into the texture.
void UploadRows(int first, int count) {
  SDL_Rect band{0, first, kScreenWidth, count};
  void* texturePixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(shown.texture, &band, &texturePixels, &pitch) != 0) return;
  const uint8_t* indices = ScreenPixels() + first * kScreenWidth;
  for (int y = 0; y < count; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texturePixels) + y * pitch);
    const uint8_t* from = indices + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = shown.colours[from[x]];
  }
  SDL_UnlockTexture(shown.texture);
}

// Only the rows that differ from the last upload are converted and sent (a
// blinking cursor or a moving marker changes a few); a new palette sends all.
void UploadScreen(bool allRows) {
  const uint8_t* indices = ScreenPixels();
  if (shown.lastUploaded.size() != static_cast<std::size_t>(kScreenBytes)) {
    shown.lastUploaded.assign(kScreenBytes, 0);
    allRows = true;
  }
  int y = 0;
  while (y < kScreenHeight) {
    auto differs = [&](int row) {
      return allRows || std::memcmp(indices + row * kScreenWidth, &shown.lastUploaded[row * kScreenWidth],
                                    kScreenWidth) != 0;
    };
    if (!differs(y)) {
      ++y;
      continue;
    }
    int first = y;
    while (y < kScreenHeight && differs(y)) ++y;
    UploadRows(first, y - first);
    std::memcpy(&shown.lastUploaded[first * kScreenWidth], indices + first * kScreenWidth,
                static_cast<std::size_t>(y - first) * kScreenWidth);
  }
  shown.uploaded = true;
}

void RenderWindow() {
  SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
  SDL_RenderClear(shown.renderer);
  if (shown.uploaded) SDL_RenderCopy(shown.renderer, shown.texture, nullptr, nullptr);
}

bool MouseCaptured() { return shown.captureWanted && !shown.captureReleased; }

void ApplyCapture() {
  if (shown.window != nullptr) SDL_SetRelativeMouseMode(MouseCaptured() ? SDL_TRUE : SDL_FALSE);
}

void ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(shown.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(shown.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ToggleMouseRelease() {
  if (!shown.captureWanted) return;
  shown.captureReleased = !shown.captureReleased;
  if (shown.captureReleased) {
    shown.buttons = 0;
    MouseButtonState(0);
  }
  ApplyCapture();
}

void TakeModifiers(uint16_t mod) {
  SetModifiers((mod & KMOD_LSHIFT) != 0, (mod & KMOD_RSHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
}

void TakeKeyDown(const SDL_KeyboardEvent& event) {
  TakeModifiers(event.keysym.mod);
  // F11 and F12 belong to the window and never reach the programs.
  if (event.keysym.scancode == SDL_SCANCODE_F11) {
    if (event.repeat == 0) ToggleFullScreen();
    return;
  }
  if (event.keysym.scancode == SDL_SCANCODE_F12) {
    if (event.repeat == 0) ToggleMouseRelease();
    return;
  }
  KeyId key = KeyOfSdlKey(event.keysym);
  if (key == KeyId::None) return;
  uint16_t mod = event.keysym.mod;
  KeyDown(key, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
}

int ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

void TakeButton(uint8_t button, bool down) {
  if (!MouseCaptured()) return;
  int bit = ButtonBit(button);
  shown.buttons = down ? shown.buttons | bit : shown.buttons & ~bit;
  MouseButtonState(shown.buttons);
}

void PumpWindowEvents() {
  bool showAgain = false;
  bool closed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closed = true;
        break;
      case SDL_KEYDOWN:
        TakeKeyDown(event.key);
        break;
      case SDL_KEYUP:
        TakeModifiers(event.key.keysym.mod);
        break;
      case SDL_TEXTINPUT:
        TextTyped(event.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (MouseCaptured()) MouseMotion(event.motion.xrel, event.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        TakeButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          shown.buttons = 0;
          MouseButtonState(0);
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          showAgain = true;
        break;
      default:
        break;
    }
  }
  // Shift, Ctrl and Alt as the keyboard holds them now.
  TakeModifiers(static_cast<uint16_t>(SDL_GetModState()));
  if (showAgain) ShowScreen();
  // Taken once the events are all in: a close that ends the program leaves
  // none of them half read.
  if (closed) WindowClosed();
}

}  // namespace

bool HeadlessMode() {
  static const bool headless = [] {
    const char* value = std::getenv(kHeadlessVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
  }();
  return headless;
}

bool OpenDisplay(const std::string& title, std::string* whyNot) {
  if (DisplayIsOpen()) return true;
  if (HeadlessMode()) {
    if (!StartVirtualClock(whyNot) || !LoadHeadlessScript(whyNot)) return false;
    headlessOpen = true;
    return true;
  }
  // Without a display SDL would quietly fall back to an invisible window. A
  // video driver named explicitly (SDL_VIDEODRIVER) is taken as it is.
  if (!VariableSet("SDL_VIDEODRIVER") && !VariableSet("DISPLAY") && !VariableSet("WAYLAND_DISPLAY")) {
    *whyNot = NoWindowLine("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
  }
  if (!OpenWindow(title, whyNot)) return false;
  shown.coloursValid = false;
  MarkScreenChanged();
  return true;
}

void CloseDisplay() {
  headlessOpen = false;
  if (shown.window == nullptr) return;
  SDL_StopTextInput();
  DestroyWindow();
}

bool DisplayIsOpen() { return headlessOpen || shown.window != nullptr; }

void ShowScreen() {
  if (shown.window != nullptr) {
    if (ScreenIsOpen()) {
      bool newColours = UpdateColours();
      UploadScreen(newColours || !shown.uploaded);
    }
    RenderWindow();
    SDL_RenderPresent(shown.renderer);
  }
  ClearScreenChanged();
}

void CaptureMouse(bool on) {
  shown.captureWanted = on;
  shown.captureReleased = false;
  ApplyCapture();
}

void SetWindowCloseKeys(const std::string& codes) {
  closeKeys = codes;
  closeExit.reset();
}

void SetWindowCloseExit(const ProgramExit& ending) {
  closeKeys.clear();
  closeExit = ending;
}

void WindowClosed() {
  if (closeExit) EndProgram(closeExit->code, closeExit->lines);
  PushKeyCodes(closeKeys);
}

void DiscardPendingKeys() {
  if (shown.window != nullptr) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    TakeModifiers(static_cast<uint16_t>(SDL_GetModState()));
  }
  DropTypedKeys();
}

void PumpInput() {
  if (headlessOpen) {
    RunScriptStep();
  } else if (shown.window != nullptr) {
    PumpWindowEvents();
  }
}

uint8_t ExpandDacLevel(uint8_t level6) {
  level6 &= 0x3F;
  return static_cast<uint8_t>(level6 << 2 | level6 >> 4);
}

void ExpandPalette(const uint8_t rgb6[768], uint8_t rgb8[768]) {
  for (int i = 0; i < 768; ++i) rgb8[i] = ExpandDacLevel(rgb6[i]);
}

bool ReadWindowPixels(std::vector<uint32_t>* argb, int* width, int* height) {
  if (shown.window == nullptr) return false;
  if (SDL_GetRendererOutputSize(shown.renderer, width, height) != 0) return false;
  argb->assign(static_cast<std::size_t>(*width) * *height, 0);
  // Read what a present shows: the screen drawn anew into the back buffer.
  RenderWindow();
  SDL_Rect whole{0, 0, *width, *height};
  // The logical size scales reads as it scales drawing; read in window pixels.
  SDL_RenderSetLogicalSize(shown.renderer, 0, 0);
  SDL_RenderSetViewport(shown.renderer, nullptr);
  int failed = SDL_RenderReadPixels(shown.renderer, &whole, SDL_PIXELFORMAT_ARGB8888, argb->data(), *width * 4);
  SDL_RenderSetLogicalSize(shown.renderer, kScreenWidth, kScreenHeight);
  return failed == 0;
}
