/*
 * Makes pictures filled with index 0, finds the bounding rectangle of the pixels that differ
 * between two, and copies such a rectangle across. Copying the changed rectangle makes the older
 * picture equal to the newer one.
 */
#include "trakrender/frame.h"

#include <algorithm>
#include <cstring>

Picture BlankPicture(int width, int height) {
  return Picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0)};
}

Rect ChangedRect(const Picture& before, const Picture& after) {
  const int width = after.width;
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = 0; y < after.height; ++y) {
    const uint8_t* a = &before.pixels[static_cast<std::size_t>(y) * width];
    const uint8_t* b = &after.pixels[static_cast<std::size_t>(y) * width];
    // Whole rows compare fast; only a changed row is looked at pixel by pixel.
    if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // The rows are known to differ somewhere, so both scans stop inside the row without a bounds
    // check.
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = width - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return Rect{};
  // Both ends are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

void CopyRect(const Picture& from, const Rect& rect, Picture& to) {
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * from.width + rect.left;
    std::memcpy(&to.pixels[at], &from.pixels[at], static_cast<std::size_t>(rect.width));
  }
}
