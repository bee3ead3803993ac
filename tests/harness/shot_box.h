// Where a colour stands on a shot: the smallest box holding every pixel of
// it, for drawings whose exact strokes are not the point (stroke-font titles)
// but whose place and size are.
#pragma once

#include <ostream>

#include "tests/harness/png_shot.h"

struct ShotBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool Empty() const { return right < left; }
  bool operator==(const ShotBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShotBox& box);

// The box of the pixels of the colour within (x1, y1)-(x2, y2) (the whole
// shot when not given).
ShotBox BoxOfColour(const ScreenShot& shot, int colour, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1);

// How many pixels of the colour lie within (x1, y1)-(x2, y2), inclusive;
// pixels off the shot count as none.
int CountOfColour(const ScreenShot& shot, int colour, int x1, int y1, int x2, int y2);
