// The window (SDL2) that shows the indexed screen, and its keyboard and mouse
// events. How frames reach it is present.cpp's.
#include "platform/display.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/key_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "platform/run_mode.h"
#include "platform/screen.h"
#include "platform/sdl_keys.h"

namespace {

struct Window {
  SDL_Window* window = nullptr;
  bool captureWanted = false;    // the program uses the mouse
  bool captureReleased = false;  // F12 gave the pointer back to the desktop
  int buttons = 0;
  int windowedWidth = 0;  // the window's size before full screen
  int windowedHeight = 0;
};

Window shown;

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
  DestroyPresentedWindow();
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

bool StartWindow(const std::string& title, std::string* whyNot) {
  // SDL's own SIGINT/SIGTERM handlers would turn them into a window close;
  // the screen file's handlers must run instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  std::string problem;
  shown.window = CreatePresentedWindow(title, width, height, SDL_WINDOW_RESIZABLE, &problem);
  if (shown.window == nullptr) {
    *whyNot = NoWindowLine(problem);
    DestroyWindow();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

bool MouseCaptured() { return shown.captureWanted && !shown.captureReleased; }

void ApplyCapture() {
  if (shown.window != nullptr) SDL_SetRelativeMouseMode(MouseCaptured() ? SDL_TRUE : SDL_FALSE);
}

// Leaving full screen gives the window its size from before: without a
// window manager (a bare X server) SDL would leave it as large as the display.
void ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(shown.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(shown.window, &shown.windowedWidth, &shown.windowedHeight);
  SDL_SetWindowFullscreen(shown.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && shown.windowedWidth > 0) SDL_SetWindowSize(shown.window, shown.windowedWidth, shown.windowedHeight);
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

void TakeWindowEvents() {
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
        // The window lost what it showed, or changed its size: it is sent whole.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          RepaintWindow();
          showAgain = true;
        }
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

bool OpenWindow(const std::string& title, std::string* whyNot) {
  if (shown.window != nullptr) return true;
  // Without a display SDL would quietly fall back to an invisible window. A
  // video driver named explicitly (SDL_VIDEODRIVER) is taken as it is.
  if (!VariableSet("SDL_VIDEODRIVER") && !VariableSet("DISPLAY") && !VariableSet("WAYLAND_DISPLAY")) {
    *whyNot = NoWindowLine("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
  }
  if (!StartWindow(title, whyNot)) return false;
  MarkScreenChanged();
  return true;
}

void CloseWindow() {
  if (shown.window == nullptr) return;
  SDL_StopTextInput();
  DestroyWindow();
}

bool WindowIsOpen() { return shown.window != nullptr; }

void ShowScreen() {
  if (shown.window != nullptr) PresentScreen();
  ClearScreenChanged();
}

void CaptureMouse(bool on) {
  shown.captureWanted = on;
  shown.captureReleased = false;
  ApplyCapture();
}

void DropKeysTypedWhileAChildRan() {
  if (shown.window == nullptr) return;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  TakeModifiers(static_cast<uint16_t>(SDL_GetModState()));
}

void PumpWindowEvents() {
  if (shown.window != nullptr) TakeWindowEvents();
}

bool ReadWindowPixels(std::vector<uint32_t>* argb, int* width, int* height) {
  return shown.window != nullptr && ReadPresentedPixels(argb, width, height);
}

std::string WindowPresentPath() { return PresentPathName(); }
