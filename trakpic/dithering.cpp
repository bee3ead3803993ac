#include "trakpic/dithering.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTopValue = 255 * 16;  // a full channel in sixteenths of a level

}  // namespace

void StartDithering(Ditherer* ditherer, NearestColourTable* table, ScreenPicture* screen, int left, int top,
                    int width) {
  ditherer->table = table;
  ditherer->screen = screen;
  ditherer->left = left;
  ditherer->top = top;
  ditherer->width = width;
  screen->assign(kScreenBytes, NearestColour(table, 0, 0, 0));
  ditherer->thisRow.assign(static_cast<size_t>(width + 2) * 3, 0);
  ditherer->nextRow.assign(static_cast<size_t>(width + 2) * 3, 0);
}

void DitherRow(Ditherer* ditherer, int y, const uint16_t* in) {
  NearestColourTable* table = ditherer->table;
  const int width = ditherer->width;
  std::vector<int>& thisRow = ditherer->thisRow;
  std::vector<int>& nextRow = ditherer->nextRow;
  const bool leftToRight = (y % 2) == 0;
  const int step = leftToRight ? 1 : -1;
  uint8_t* out = &(*ditherer->screen)[static_cast<size_t>(ditherer->top + y) * kScreenWidth + ditherer->left];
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
}
