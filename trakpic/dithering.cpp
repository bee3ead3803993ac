#include "trakpic/dithering.h"

#include <algorithm>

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
  for (int index = 0; index < 256; ++index) {
    for (int c = 0; c < 3; ++c) {
      ditherer->entries[index].sixteenths[c] = table->palette.rgb[index][c] * 16;
      ditherer->entries[index].sevenSixteenths[c] = table->palette.rgb[index][c] * 16 * 7;
    }
  }
  screen->assign(kScreenBytes, NearestColour(table, 0, 0, 0));
  ditherer->thisRow.assign(static_cast<size_t>(width + 2) * 3, 0);
  ditherer->nextRow.assign(static_cast<size_t>(width + 2) * 3, 0);
}

// Each pixel waits for the one before it (its error goes ahead), so the loop
// is kept short on that path: the error ahead is held in variables and the
// chosen entry's part of it comes ready-made from sevenSixteenths; clamping,
// rare in a photo, is done only when a channel is out of the gamut.
void DitherRow(Ditherer* ditherer, int y, const uint16_t* in) {
  NearestColourTable* table = ditherer->table;
  const int width = ditherer->width;
  const bool leftToRight = (y % 2) == 0;
  const int step = leftToRight ? 1 : -1;
  uint8_t* out = &(*ditherer->screen)[static_cast<size_t>(ditherer->top + y) * kScreenWidth + ditherer->left];
  // Pixel x of the row is at [x * 3] of these, the spare pixels at -1 and width.
  const int* fromAbove = &ditherer->thisRow[3];
  int* below = &ditherer->nextRow[3];
  int ahead[3] = {0, 0, 0};  // 7/16 of the last pixel's error
  int x = leftToRight ? 0 : width - 1;
  // The row below gets 3/16 behind, 5/16 beneath and 1/16 ahead of each
  // pixel; the pixel ahead gets its first part so, the first two are cleared.
  std::fill(&below[(x - step) * 3], &below[(x - step) * 3 + 3], 0);
  std::fill(&below[x * 3], &below[x * 3 + 3], 0);
  for (int n = 0; n < width; ++n, x += step) {
    // sixteenths + rounded 1/256ths of carried error, clamped to the gamut
    int wanted[3];
    for (int c = 0; c < 3; ++c) wanted[c] = in[x * 3 + c] + ((fromAbove[x * 3 + c] + ahead[c] + 8) >> 4);
    if (static_cast<unsigned>(wanted[0]) > kTopValue || static_cast<unsigned>(wanted[1]) > kTopValue ||
        static_cast<unsigned>(wanted[2]) > kTopValue) [[unlikely]] {
      for (int c = 0; c < 3; ++c) wanted[c] = std::clamp(wanted[c], 0, kTopValue);
    }
    const uint8_t index = NearestColour(table, (wanted[0] + 8) >> 4, (wanted[1] + 8) >> 4, (wanted[2] + 8) >> 4);
    out[x] = index;
    const int* chosen = ditherer->entries[index].sixteenths;
    const int* chosenSeven = ditherer->entries[index].sevenSixteenths;
    int* beneath = &below[x * 3];
    for (int c = 0; c < 3; ++c) {
      const int error = wanted[c] - chosen[c];  // in sixteenths
      ahead[c] = wanted[c] * 7 - chosenSeven[c];  // error * 7
      beneath[c - 3 * step] += error * 3;
      beneath[c] += error * 5;
      beneath[c + 3 * step] = error;
    }
  }
  // Error pushed past the rectangle's edges is dropped.
  std::fill(&below[-3], &below[0], 0);
  std::fill(&below[width * 3], &below[(width + 1) * 3], 0);
  std::swap(ditherer->thisRow, ditherer->nextRow);
}
