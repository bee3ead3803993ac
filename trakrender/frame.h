// The pictures an output is made of: palette indices row by row, the size of
// the screen or half of it, and the rectangle in which two of them differ.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row from the top left
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rect&) const = default;
};

Picture BlankPicture(int width, int height);

// The smallest rectangle that holds every pixel in which the two pictures
// (of one size) differ; empty when they are equal.
Rect ChangedRect(const Picture& before, const Picture& after);

// Copies the rectangle of `from` into `to` (both of one size).
void CopyRect(const Picture& from, const Rect& rect, Picture& to);
