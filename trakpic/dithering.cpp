#include "trakpic/dithering.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTopValue = 255 * 16;  // a full channel in sixteenths of a level

}  // namespace

ScreenPicture DitherToPalette(const ScaledPicture& scaled, NearestColourTable* table, Progress* progress) {
  ScreenPicture screen(kScreenBytes, NearestColour(table, 0, 0, 0));
  const int width = scaled.width;
  // Error carried to this row and to the next, per channel, in 1/256 levels,
  // with one spare pixel on each side so the edges need no tests.
  std::vector<int> thisRow((width + 2) * 3, 0);
  std::vector<int> nextRow((width + 2) * 3, 0);
  for (int y = 0; y < scaled.height; ++y) {
    const bool leftToRight = (y % 2) == 0;
    const int step = leftToRight ? 1 : -1;
    const uint16_t* in = &scaled.rgb16[static_cast<size_t>(y) * width * 3];
    uint8_t* out = &screen[static_cast<size_t>(scaled.top + y) * kScreenWidth + scaled.left];
    std::fill(nextRow.begin(), nextRow.end(), 0);
    int x = leftToRight ? 0 : width - 1;
    for (int n = 0; n < width; ++n, x += step) {
      int* carried = &thisRow[(x + 1) * 3];
      int wanted[3];
      int level[3];
      for (int c = 0; c < 3; ++c) {
        // sixteenths + rounded 1/256ths of carried error, clamped to the gamut
        int value = in[x * 3 + c] + ((carried[c] + 8) >> 4);
        wanted[c] = std::clamp(value, 0, kTopValue);
        level[c] = (wanted[c] + 8) >> 4;
      }
      uint8_t index = NearestColour(table, level[0], level[1], level[2]);
      out[x] = index;
      const auto& chosen = table->palette.rgb[index];
      int* ahead = &thisRow[(x + 1 + step) * 3];
      int* below = &nextRow[(x + 1) * 3];
      int* belowAhead = &nextRow[(x + 1 + step) * 3];
      int* belowBehind = &nextRow[(x + 1 - step) * 3];
      for (int c = 0; c < 3; ++c) {
        int error = wanted[c] - chosen[c] * 16;  // in sixteenths
        ahead[c] += error * 7;
        belowBehind[c] += error * 3;
        below[c] += error * 5;
        belowAhead[c] += error * 1;
      }
    }
    // Error pushed past the rectangle's edges is dropped.
    std::memset(&nextRow[0], 0, 3 * sizeof(int));
    std::memset(&nextRow[(width + 1) * 3], 0, 3 * sizeof(int));
    std::swap(thisRow, nextRow);
    if (progress != nullptr && (y & 31) == 31) ReportProgress(progress, static_cast<double>(y + 1) / scaled.height);
  }
  return screen;
}
