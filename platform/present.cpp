#include "platform/present.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/frame_scaler.h"
#include "platform/gpu_probe.h"
#include "platform/screen.h"

namespace {

enum class Path { None, Renderer, Surface };

struct Presenter {
  SDL_Window* window = nullptr;
  Path path = Path::None;
  // The renderer: the screen in a streaming texture, scaled by the renderer.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::string rendererName;
  bool uploaded = false;  // the texture holds a screen
  // The window surface: drawn by the frame scaler; into a 32-bit copy first
  // when the window's own pixels have another format.
  SDL_Surface* drawnFor = nullptr;  // the window surface the scaler is prepared for
  SDL_Surface* shadow = nullptr;
  FrameScaler scaler;
  // Both: the palette as last shown and its colours, and the screen's pixels
  // as the window shows them.
  std::array<uint8_t, kPaletteBytes> paletteShown{};
  bool paletteValid = false;
  FrameColours colours;
  std::vector<uint8_t> shownIndices;
  bool repaint = true;  // the next frame sends the whole window
};

Presenter presenter;

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// TRAK_PRESENT: unset or "auto" chooses; "gpu" and "software" choose for the user.
bool WantedPath(Path* wanted, std::string* whyNot) {
  const char* setting = std::getenv(kPresentVariable);
  std::string value = setting != nullptr ? Lowercase(setting) : "";
  if (value.empty() || value == "auto") {
    *wanted = Path::None;
  } else if (value == "gpu") {
    *wanted = Path::Renderer;
  } else if (value == "software") {
    *wanted = Path::Surface;
  } else {
    *whyNot = std::string(kPresentVariable) + " must be gpu, software or auto, not \"" + setting + "\"";
    return false;
  }
  return true;
}

// The renderer's name, with the GL driver behind it for a GL renderer.
std::string RendererName() {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(presenter.renderer, &info) != 0) return "";
  std::string name = info.name;
  if (name.compare(0, 6, "opengl") == 0) name += " on " + GlDriverName();
  return name;
}

void SetColourLayout(int redShift, int greenShift, int blueShift, uint32_t opaque) {
  presenter.colours.redShift = redShift;
  presenter.colours.greenShift = greenShift;
  presenter.colours.blueShift = blueShift;
  presenter.colours.opaque = opaque;
  presenter.paletteValid = false;
}

void StopRenderer() {
  if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
  if (presenter.renderer != nullptr) SDL_DestroyRenderer(presenter.renderer);
  presenter.texture = nullptr;
  presenter.renderer = nullptr;
  presenter.rendererName.clear();
}

bool StartRenderer(SDL_Window* window) {
  // Smooth scaling: a one-pixel route line must not vanish when the window is
  // smaller than the screen.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  presenter.renderer = SDL_CreateRenderer(window, -1, 0);
  if (presenter.renderer == nullptr) return false;
  presenter.texture = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kScreenWidth, kScreenHeight);
  if (presenter.texture == nullptr) {
    StopRenderer();
    return false;
  }
  presenter.rendererName = RendererName();
  // The renderer keeps the screen's shape: black bars fill the rest.
  SDL_RenderSetLogicalSize(presenter.renderer, kScreenWidth, kScreenHeight);
  SetColourLayout(16, 8, 0, 0xFF000000u);
  return true;
}

// The window surface's pixels take the scaler's drawing directly when they
// are 32 bits with 8 bits a channel.
bool DrawsDirectly(const SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
}

bool StartSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  presenter.drawnFor = nullptr;
  return true;
}

// True when the palette changed and the colours were expanded anew.
bool TakePaletteChange() {
  const uint8_t* palette = PaletteEntries();
  if (presenter.paletteValid && std::memcmp(palette, presenter.paletteShown.data(), kPaletteBytes) == 0) return false;
  std::memcpy(presenter.paletteShown.data(), palette, kPaletteBytes);
  uint8_t rgb8[kPaletteBytes];
  ExpandPalette(palette, rgb8);
  SetFrameColours(&presenter.colours, rgb8);
  presenter.paletteValid = true;
  return true;
}

// The screen's rows that differ from what the window shows, as bands of
// adjacent rows with the columns that changed in them; they are copied into
// the shown pixels. A blinking cursor or a moving marker makes one small band.
std::vector<PixelRect> TakeScreenChanges() {
  std::vector<PixelRect> bands;
  if (!ScreenIsOpen()) return bands;
  const uint8_t* now = ScreenPixels();
  uint8_t* shown = presenter.shownIndices.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* from = now + y * kScreenWidth;
    uint8_t* to = shown + y * kScreenWidth;
    if (std::memcmp(from, to, kScreenWidth) == 0) continue;
    int left = 0, right = kScreenWidth;
    while (from[left] == to[left]) ++left;
    while (from[right - 1] == to[right - 1]) --right;
    std::memcpy(to + left, from + left, static_cast<std::size_t>(right - left));
    PixelRect* band = bands.empty() ? nullptr : &bands.back();
    if (band != nullptr && band->y + band->height == y) {
      int bandRight = std::max(band->x + band->width, right);
      band->x = std::min(band->x, left);
      band->width = bandRight - band->x;
      ++band->height;
    } else {
      bands.push_back({left, y, right - left, 1});
    }
  }
  return bands;
}

// --- The renderer. ---

// Converts the shown pixels of area into the texture.
void UploadArea(const PixelRect& area) {
  SDL_Rect rect{area.x, area.y, area.width, area.height};
  void* texturePixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(presenter.texture, &rect, &texturePixels, &pitch) != 0) return;
  for (int y = 0; y < area.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texturePixels) + y * pitch);
    const uint8_t* from = presenter.shownIndices.data() + (area.y + y) * kScreenWidth + area.x;
    for (int x = 0; x < area.width; ++x) row[x] = presenter.colours.packed[from[x]];
  }
  SDL_UnlockTexture(presenter.texture);
}

void RenderWindow() {
  SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
  SDL_RenderClear(presenter.renderer);
  if (presenter.uploaded) SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, nullptr);
}

void PresentThroughRenderer() {
  bool newColours = TakePaletteChange();
  std::vector<PixelRect> changes = TakeScreenChanges();
  if (newColours || !presenter.uploaded) {
    UploadArea({0, 0, kScreenWidth, kScreenHeight});
  } else {
    for (const PixelRect& change : changes) UploadArea(change);
  }
  presenter.uploaded = true;
  RenderWindow();
  SDL_RenderPresent(presenter.renderer);
  presenter.repaint = false;
}

bool ReadRendererPixels(std::vector<uint32_t>* argb, int* width, int* height) {
  if (SDL_GetRendererOutputSize(presenter.renderer, width, height) != 0) return false;
  argb->assign(static_cast<std::size_t>(*width) * *height, 0);
  // Read what a present shows: the screen drawn anew into the back buffer.
  RenderWindow();
  SDL_Rect whole{0, 0, *width, *height};
  // The logical size scales reads as it scales drawing; read in window pixels.
  SDL_RenderSetLogicalSize(presenter.renderer, 0, 0);
  SDL_RenderSetViewport(presenter.renderer, nullptr);
  int failed = SDL_RenderReadPixels(presenter.renderer, &whole, SDL_PIXELFORMAT_ARGB8888, argb->data(), *width * 4);
  SDL_RenderSetLogicalSize(presenter.renderer, kScreenWidth, kScreenHeight);
  return failed == 0;
}

// --- The window surface. ---

SDL_Surface* DrawingTarget(SDL_Surface* surface) { return presenter.shadow != nullptr ? presenter.shadow : surface; }

// A new window surface (the first, or after a resize): the scaler and the
// colours are made for its size and pixel format.
bool PrepareForSurface(SDL_Surface* surface) {
  if (presenter.shadow != nullptr) SDL_FreeSurface(presenter.shadow);
  presenter.shadow = nullptr;
  if (!DrawsDirectly(surface)) {
    presenter.shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (presenter.shadow == nullptr) return false;
  }
  const SDL_PixelFormat* format = DrawingTarget(surface)->format;
  SetColourLayout(format->Rshift, format->Gshift, format->Bshift, format->Amask);
  PrepareScaler(&presenter.scaler, surface->w, surface->h);
  presenter.drawnFor = surface;
  return true;
}

// Draws what changed (or all of it) into the window surface and sends those
// window pixels. takeChanges false draws what the window showed before, for
// reading it back after a resize.
void PresentThroughSurface(bool takeChanges) {
  SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
  if (surface == nullptr) return;
  bool whole = presenter.repaint || surface != presenter.drawnFor || surface->w != presenter.scaler.windowWidth ||
               surface->h != presenter.scaler.windowHeight;
  if (whole && !PrepareForSurface(surface)) return;
  bool newColours = TakePaletteChange();
  std::vector<PixelRect> changes = takeChanges ? TakeScreenChanges() : std::vector<PixelRect>{};
  SDL_Surface* target = DrawingTarget(surface);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  auto* pixels = static_cast<uint32_t*>(target->pixels);
  const uint8_t* indices = presenter.shownIndices.data();
  const FrameScaler& scaler = presenter.scaler;
  std::vector<SDL_Rect> sent;
  if (whole || newColours) {
    if (whole) DrawBars(scaler, PackColour(presenter.colours, 0, 0, 0), pixels, target->pitch);
    DrawScaled(scaler, indices, presenter.colours, pixels, target->pitch, scaler.fit);
    PixelRect area = whole ? PixelRect{0, 0, surface->w, surface->h} : scaler.fit;
    sent.push_back({area.x, area.y, area.width, area.height});
  } else {
    for (const PixelRect& change : changes) {
      PixelRect area = WindowAreaOf(scaler, change);
      if (area.width <= 0 || area.height <= 0) continue;
      DrawScaled(scaler, indices, presenter.colours, pixels, target->pitch, area);
      sent.push_back({area.x, area.y, area.width, area.height});
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (presenter.shadow != nullptr)
    for (SDL_Rect rect : sent) SDL_BlitSurface(presenter.shadow, &rect, surface, &rect);
  if (!sent.empty()) SDL_UpdateWindowSurfaceRects(presenter.window, sent.data(), static_cast<int>(sent.size()));
  presenter.repaint = false;
}

bool ReadSurfacePixels(std::vector<uint32_t>* argb, int* width, int* height) {
  SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
  if (surface == nullptr) return false;
  if (presenter.repaint || surface != presenter.drawnFor) PresentThroughSurface(false);
  SDL_Surface* target = DrawingTarget(surface);
  *width = target->w;
  *height = target->h;
  argb->assign(static_cast<std::size_t>(*width) * *height, 0);
  const FrameColours& colours = presenter.colours;
  for (int y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(target->pixels) + y * target->pitch);
    for (int x = 0; x < *width; ++x) {
      uint32_t pixel = row[x];
      (*argb)[static_cast<std::size_t>(y) * *width + x] = 0xFF000000u |
                                                          (pixel >> colours.redShift & 0xFF) << 16 |
                                                          (pixel >> colours.greenShift & 0xFF) << 8 |
                                                          (pixel >> colours.blueShift & 0xFF);
    }
  }
  return true;
}

SDL_Window* CreateHiddenWindow(const std::string& title, int width, int height, Uint32 flags) {
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                          flags | SDL_WINDOW_HIDDEN);
}

}  // namespace

SDL_Window* CreatePresentedWindow(const std::string& title, int width, int height, Uint32 flags,
                                  std::string* whyNot) {
  Path wanted = Path::None;
  if (!WantedPath(&wanted, whyNot)) return nullptr;
  // A window surface is to be plain memory sent to the display, not a GL
  // texture in disguise (SDL's default where it can).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  presenter = Presenter{};
  presenter.shownIndices.assign(kScreenBytes, 0);
  // Asked in a child process: a GL driver tried here would stay loaded.
  if (wanted == Path::None) wanted = RendererWouldUseGpu() ? Path::Renderer : Path::Surface;
  SDL_Window* window = CreateHiddenWindow(title, width, height, flags);
  if (window != nullptr && wanted == Path::Renderer) {
    if (StartRenderer(window)) {
      presenter.path = Path::Renderer;
    } else {
      // A window that a GL context has been made for is made anew for the
      // window surface.
      StopRenderer();
      SDL_DestroyWindow(window);
      window = CreateHiddenWindow(title, width, height, flags);
    }
  }
  if (window != nullptr && presenter.path == Path::None) {
    if (StartSurface(window)) {
      presenter.path = Path::Surface;
    } else if (StartRenderer(window)) {
      presenter.path = Path::Renderer;  // the display offers no window surface
    }
  }
  if (window == nullptr || presenter.path == Path::None) {
    *whyNot = std::string("the window could not be made (") + SDL_GetError() + ")";
    if (window != nullptr) SDL_DestroyWindow(window);
    presenter = Presenter{};
    return nullptr;
  }
  presenter.window = window;
  SDL_ShowWindow(window);
  // Black until the first frame.
  if (presenter.path == Path::Renderer) {
    SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
    SDL_RenderClear(presenter.renderer);
    SDL_RenderPresent(presenter.renderer);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
  }
  return window;
}

void DestroyPresentedWindow() {
  StopRenderer();
  if (presenter.shadow != nullptr) SDL_FreeSurface(presenter.shadow);
  if (presenter.window != nullptr) SDL_DestroyWindow(presenter.window);
  presenter = Presenter{};
}

void PresentScreen() {
  switch (presenter.path) {
    case Path::Renderer:
      PresentThroughRenderer();
      break;
    case Path::Surface:
      PresentThroughSurface(true);
      break;
    case Path::None:
      break;
  }
}

void RepaintWindow() { presenter.repaint = true; }

bool ReadPresentedPixels(std::vector<uint32_t>* argb, int* width, int* height) {
  switch (presenter.path) {
    case Path::Renderer:
      return ReadRendererPixels(argb, width, height);
    case Path::Surface:
      return ReadSurfacePixels(argb, width, height);
    case Path::None:
      break;
  }
  return false;
}

std::string PresentPathName() {
  switch (presenter.path) {
    case Path::Renderer:
      return "gpu renderer (" + presenter.rendererName + ")";
    case Path::Surface:
      return "window surface";
    case Path::None:
      break;
  }
  return "none";
}
