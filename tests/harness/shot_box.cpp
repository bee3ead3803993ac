/*
 * Both functions scan a rectangle clipped to the shot, one for the extent of a colour and one for
 * its pixel count.
 */
#include "tests/harness/shot_box.h"

#include <algorithm>

std::ostream& operator<<(std::ostream& out, const ShotBox& box) {
  if (box.Empty()) return out << "(nothing)";
  return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

ShotBox BoxOfColour(const ScreenShot& shot, int colour, int x1, int y1, int x2, int y2) {
  if (x2 < 0) x2 = shot.width - 1;
  if (y2 < 0) y2 = shot.height - 1;
  // Starts inside out, so the first pixel found sets all four sides.
  ShotBox box{shot.width, shot.height, -1, -1};
  for (int y = std::max(y1, 0); y <= std::min(y2, shot.height - 1); ++y) {
    for (int x = std::max(x1, 0); x <= std::min(x2, shot.width - 1); ++x) {
      if (shot.At(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  // No pixel found gives the default box, so that empty results compare equal.
  return box.right < 0 ? ShotBox{} : box;
}

// Unlike in BoxOfColour, a negative x2 or y2 is not widened to the edge: the count is 0.
int CountOfColour(const ScreenShot& shot, int colour, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = std::max(y1, 0); y <= std::min(y2, shot.height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, shot.width - 1); ++x) count += shot.At(x, y) == colour;
  return count;
}
