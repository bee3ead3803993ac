// Watches one point of the 1024 x 768 screen as a program's window shows it
// and prints, for every change of its colour, the time in milliseconds since
// the start and the colour (0xRRGGBB). For measuring blinking in a real
// window: `blink_probe WINDOW_ID X Y SECONDS`.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: blink_probe WINDOW_ID X Y SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "blink_probe: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int screenX = std::atoi(argv[2]);
  const int screenY = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    std::fprintf(stderr, "blink_probe: no window %s\n", argv[1]);
    return 1;
  }
  // The screen is scaled into the window with its shape kept, centred.
  const double scale = std::min(attributes.width / 1024.0, attributes.height / 768.0);
  const int left = static_cast<int>((attributes.width - 1024 * scale) / 2);
  const int top = static_cast<int>((attributes.height - 768 * scale) / 2);
  const int x = left + static_cast<int>((screenX + 0.5) * scale);
  const int y = top + static_cast<int>((screenY + 0.5) * scale);

  const auto start = std::chrono::steady_clock::now();
  long last = -1;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > seconds) break;
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
      const long colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
      XDestroyImage(image);
      if (colour != last) {
        std::printf("%.1f 0x%06lx\n", elapsed * 1000, colour);
        std::fflush(stdout);
        last = colour;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  XCloseDisplay(display);
  return 0;
}
