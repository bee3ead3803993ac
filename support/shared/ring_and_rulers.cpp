/*
 * Draws the cursor ring and the edge rulers by plain overdrawing. No position is remembered
 * between calls: the caller passes the old point, and its rulers go by repeating the same lines
 * and characters in colour 0.
 */
#include "support/shared/ring_and_rulers.h"

#include <string>

#include "platform/draw.h"

namespace {

void DrawRulerPair(int rx, int ry, int colour, int maxY) {
  SetColor(colour);
  Line(0, ry, 10, ry);
  std::string digits = std::to_string(ry);
  // The loop below reads three characters, so shorter numbers are padded: 57 becomes a space, 5
  // and 7.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
  const int rowOffsets[3] = {5, 14, 23};
  for (int i = 0; i < 3; ++i) OutTextXY(0, ry + rowOffsets[i], std::string(1, digits[i]));
  Line(rx, maxY - 10, rx, maxY);
  OutTextXY(rx, maxY - 10, " " + std::to_string(rx));
}

}  // namespace

void DrawRing(int x, int y, int colour) {
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  SetColor(colour);
  Circle(x, y, 13);
  SetColor(0);
  Circle(x, y, 14);
  Circle(x, y, 12);
}

void DrawRulers(int prevX, int prevY, int x, int y, int colour, int maxY) {
  // DrawRing leaves the dotted style set, so the solid one is chosen again here.
  SetLineStyle(LineStyle::Solid, 0);
  // The old pair is erased first; done later, it would cut into the new pair where the two
  // overlap.
  DrawRulerPair(prevX, prevY, 0, maxY);
  DrawRulerPair(x, y, colour, maxY);
}
