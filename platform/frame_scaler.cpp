#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace {

constexpr int kWeightOne = 256;

uint32_t* PixelRow(uint32_t* pixels, int pitch, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
}

// One axis: screenLength screen pixels shown in windowLength window pixels.
// Growing, each window pixel takes the screen pixel its left (top) edge falls
// on; shrinking, it averages the screen pixels it covers, each weighted by how
// much of it lies under the window pixel.
void PrepareAxis(int screenLength, int windowLength, std::vector<ScaleTap>* taps, std::vector<uint16_t>* weights) {
  taps->assign(static_cast<std::size_t>(windowLength), ScaleTap{});
  for (int d = 0; d < windowLength; ++d) {
    ScaleTap& tap = (*taps)[d];
    tap.weightAt = static_cast<int>(weights->size());
    if (windowLength >= screenLength) {
      tap.first = static_cast<int>(int64_t{d} * screenLength / windowLength);
      tap.count = 1;
      weights->push_back(kWeightOne);
      continue;
    }
    // In units of 1 / windowLength screen pixels the window pixel spans
    // [d * screenLength, (d + 1) * screenLength) and screen pixel k spans
    // [k * windowLength, (k + 1) * windowLength).
    int64_t from = int64_t{d} * screenLength, to = from + screenLength;
    int first = static_cast<int>(from / windowLength);
    int last = static_cast<int>((to - 1) / windowLength);
    tap.first = first;
    tap.count = last - first + 1;
    // Each weight is the step of the rounded running total of the overlaps,
    // so the weights add up to exactly 256 (a flat colour stays exactly that
    // colour) and none is below zero.
    int given = 0;
    for (int k = first; k <= last; ++k) {
      int64_t covered = std::min(to, int64_t{k + 1} * windowLength) - from;
      int total = static_cast<int>((covered * kWeightOne + screenLength / 2) / screenLength);
      weights->push_back(static_cast<uint16_t>(total - given));
      given = total;
    }
  }
}

void DrawNearest(const FrameScaler& scaler, const uint8_t* indices, const FrameColours& colours, uint32_t* pixels,
                 int pitch, const PixelRect& area) {
  const int left = area.x - scaler.fit.x;
  const bool sameColumns = scaler.fit.width == kScreenWidth;
  int previousSourceRow = -1;
  uint32_t* previousRow = nullptr;
  for (int y = area.y; y < area.y + area.height; ++y) {
    uint32_t* row = PixelRow(pixels, pitch, y) + area.x;
    int sourceRow = scaler.tapsY[y - scaler.fit.y].first;
    // A window taller than the screen shows some rows twice: copy them.
    if (sourceRow == previousSourceRow) {
      std::memcpy(row, previousRow, static_cast<std::size_t>(area.width) * 4);
      continue;
    }
    const uint8_t* from = indices + sourceRow * kScreenWidth;
    if (sameColumns) {
      from += left;
      for (int x = 0; x < area.width; ++x) row[x] = colours.packed[from[x]];
    } else {
      const ScaleTap* taps = scaler.tapsX.data() + left;
      for (int x = 0; x < area.width; ++x) row[x] = colours.packed[from[taps[x].first]];
    }
    previousSourceRow = sourceRow;
    previousRow = row;
  }
}

void DrawAveraged(const FrameScaler& scaler, const uint8_t* indices, const FrameColours& colours, uint32_t* pixels,
                  int pitch, const PixelRect& area) {
  const uint16_t* weights = scaler.weights.data();
  for (int y = area.y; y < area.y + area.height; ++y) {
    uint32_t* row = PixelRow(pixels, pitch, y);
    const ScaleTap& down = scaler.tapsY[y - scaler.fit.y];
    for (int x = area.x; x < area.x + area.width; ++x) {
      const ScaleTap& across = scaler.tapsX[x - scaler.fit.x];
      uint32_t red = 0, green = 0, blue = 0;
      for (int j = 0; j < down.count; ++j) {
        const uint8_t* from = indices + (down.first + j) * kScreenWidth + across.first;
        uint32_t rowWeight = weights[down.weightAt + j];
        for (int i = 0; i < across.count; ++i) {
          uint32_t weight = rowWeight * weights[across.weightAt + i];
          const uint8_t* rgb = colours.rgb[from[i]];
          red += rgb[0] * weight;
          green += rgb[1] * weight;
          blue += rgb[2] * weight;
        }
      }
      constexpr uint32_t kHalf = kWeightOne * kWeightOne / 2;
      row[x] = PackColour(colours, int((red + kHalf) >> 16), int((green + kHalf) >> 16), int((blue + kHalf) >> 16));
    }
  }
}

void FillRect(uint32_t* pixels, int pitch, const PixelRect& rect, uint32_t colour) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint32_t* row = PixelRow(pixels, pitch, y) + rect.x;
    std::fill(row, row + rect.width, colour);
  }
}

}  // namespace

PixelRect FitScreen(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  PixelRect fit;
  if (int64_t{windowWidth} * kScreenHeight > int64_t{windowHeight} * kScreenWidth) {
    fit.height = windowHeight;
    fit.width = static_cast<int>(int64_t{windowHeight} * kScreenWidth / kScreenHeight);
  } else {
    fit.width = windowWidth;
    fit.height = static_cast<int>(int64_t{windowWidth} * kScreenHeight / kScreenWidth);
  }
  fit.x = (windowWidth - fit.width) / 2;
  fit.y = (windowHeight - fit.height) / 2;
  return fit;
}

uint32_t PackColour(const FrameColours& colours, int red, int green, int blue) {
  return colours.opaque | uint32_t(red) << colours.redShift | uint32_t(green) << colours.greenShift |
         uint32_t(blue) << colours.blueShift;
}

void SetFrameColours(FrameColours* colours, const uint8_t rgb8[kPaletteBytes]) {
  for (int i = 0; i < 256; ++i) {
    std::memcpy(colours->rgb[i], rgb8 + 3 * i, 3);
    colours->packed[i] = PackColour(*colours, rgb8[3 * i], rgb8[3 * i + 1], rgb8[3 * i + 2]);
  }
}

void PrepareScaler(FrameScaler* scaler, int windowWidth, int windowHeight) {
  scaler->windowWidth = std::max(windowWidth, 0);
  scaler->windowHeight = std::max(windowHeight, 0);
  scaler->fit = FitScreen(windowWidth, windowHeight);
  scaler->nearest = scaler->fit.width >= kScreenWidth;
  scaler->weights.clear();
  PrepareAxis(kScreenWidth, scaler->fit.width, &scaler->tapsX, &scaler->weights);
  PrepareAxis(kScreenHeight, scaler->fit.height, &scaler->tapsY, &scaler->weights);
}

PixelRect WindowAreaOf(const FrameScaler& scaler, const PixelRect& screenArea) {
  // Window pixel d shows screen pixels from d * S / D to (d + 1) * S / D, so
  // it touches [from, to) when d lies in [from * D / S - 1, to * D / S]; one
  // pixel more either way costs nothing and needs no rounding care.
  auto span = [](int from, int to, int screenLength, int windowLength, int* start, int* end) {
    *start = std::max(0, static_cast<int>(int64_t{from} * windowLength / screenLength) - 1);
    *end = std::min(windowLength, static_cast<int>((int64_t{to} * windowLength + screenLength - 1) / screenLength) + 1);
  };
  int left, right, top, bottom;
  span(screenArea.x, screenArea.x + screenArea.width, kScreenWidth, scaler.fit.width, &left, &right);
  span(screenArea.y, screenArea.y + screenArea.height, kScreenHeight, scaler.fit.height, &top, &bottom);
  if (right <= left || bottom <= top) return {};
  return {scaler.fit.x + left, scaler.fit.y + top, right - left, bottom - top};
}

void DrawScaled(const FrameScaler& scaler, const uint8_t* indices, const FrameColours& colours, uint32_t* pixels,
                int pitch, const PixelRect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  if (scaler.nearest) {
    DrawNearest(scaler, indices, colours, pixels, pitch, area);
  } else {
    DrawAveraged(scaler, indices, colours, pixels, pitch, area);
  }
}

void DrawBars(const FrameScaler& scaler, uint32_t black, uint32_t* pixels, int pitch) {
  const PixelRect& fit = scaler.fit;
  const int width = scaler.windowWidth, height = scaler.windowHeight;
  FillRect(pixels, pitch, {0, 0, width, fit.y}, black);
  FillRect(pixels, pitch, {0, fit.y + fit.height, width, height - fit.y - fit.height}, black);
  FillRect(pixels, pitch, {0, fit.y, fit.x, fit.height}, black);
  FillRect(pixels, pitch, {fit.x + fit.width, fit.y, width - fit.x - fit.width, fit.height}, black);
}
