/*
 * Fetches a window's pixels or size straight from the X server, using the Xlib display and window
 * handles that SDL hands out. Without TRAK_TEST_X11 the public functions only return false. A
 * pixel read installs its own error handler for its duration, and that handler reports through the
 * shared flag requestFailed, so reads must not overlap.
 */
#include "tests/platform_io/x11_readback.h"

#include <SDL_syswm.h>

#ifdef TRAK_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

#ifdef TRAK_TEST_X11
// Xlib's own handler ends the program on an error; a failed read is a
// failed test instead.
bool requestFailed = false;
int NoteError(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

// The mask's trailing zero bits give the shift: mask 0xFF0000 shifts by 16, so pixel 0x123456
// yields 0x12. A zero mask would never reach a set bit, hence the first loop test.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return static_cast<uint32_t>((pixel >> shift) & 0xFF);
}
#endif

}  // namespace

bool X11ReadbackBuilt() {
#ifdef TRAK_TEST_X11
  return true;
#else
  return false;
#endif
}

bool ReadX11WindowPixels(SDL_Window* window, int width, int height, std::vector<uint32_t>* argb) {
#ifdef TRAK_TEST_X11
  SDL_SysWMinfo info;
  // SDL refuses to fill the struct unless its version is set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // Errors of earlier requests arrive here, under the previous handler, and are not counted
  // against this read.
  XSync(info.info.x11.display, False);
  requestFailed = false;
  auto previous = XSetErrorHandler(NoteError);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // Brings in outstanding errors while NoteError is still installed.
  XSync(info.info.x11.display, False);
  XSetErrorHandler(previous);
  if (image == nullptr || requestFailed) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  argb->clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      argb->push_back(0xFF000000u | Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                      Channel(pixel, image->blue_mask));
    }
  XDestroyImage(image);
  return true;
#else
  (void)window, (void)width, (void)height, (void)argb;
  return false;
#endif
}

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
#ifdef TRAK_TEST_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Window root;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0)
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}
