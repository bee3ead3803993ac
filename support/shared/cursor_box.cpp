/*
 * Saves and restores the screen around a point; restore with the same point that was saved.
 */
#include "support/shared/cursor_box.h"

namespace {
constexpr int kHalf = kCursorBoxSize / 2;
}

ScreenImage AllocateCursorImage() {
  ScreenImage image;
  image.pixels.reserve(ImageSize(0, 0, kCursorBoxSize, kCursorBoxSize));
  return image;
}

// At x = 100 the box covers columns 85 to 115.
void SaveUnderCursor(int x, int y, ScreenImage& image) { GetImage(x - kHalf, y - kHalf, x + kHalf, y + kHalf, image); }

void RestoreUnderCursor(int x, int y, const ScreenImage& image) { PutImage(x - kHalf, y - kHalf, image); }
