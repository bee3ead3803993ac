#include "trakpic/screen_scaling.h"

#include <algorithm>

#include "trakpic/picture.h"

namespace {

// One decoded row as plain red, green, blue in scaler->rgbRow, with the
// pixels an interlace pass leaves out as black (they add nothing to the sums;
// the other passes bring them). A plain RGB row is used where it is.
const uint8_t* AsRgbRow(ScreenScaler* scaler, const RowBatch& batch, int r) {
  const uint8_t* in = batch.Row(r);
  const bool wholeRow = batch.firstColumn == 0 && batch.columnStep == 1 && batch.columnCount == scaler->sourceWidth;
  if (wholeRow && scaler->pixels == PixelLayout::kRgb) return in;
  uint8_t* out = scaler->rgbRow.data();
  if (!wholeRow) std::fill(scaler->rgbRow.begin(), scaler->rgbRow.end(), 0);
  const int bytes = BytesPerPixel(scaler->pixels);
  for (int k = 0; k < batch.columnCount; ++k) {
    const uint8_t* p = in + static_cast<size_t>(k) * bytes;
    uint8_t* q = out + (static_cast<size_t>(batch.firstColumn) + static_cast<size_t>(k) * batch.columnStep) * 3;
    if (scaler->pixels == PixelLayout::kRgb) {
      q[0] = p[0], q[1] = p[1], q[2] = p[2];
    } else {
      // Alpha over black, the black ink of inverted CMYK, or a map's colour
      // weighted by its coverage: each way the colour channels times the
      // fourth value.
      const int scale = p[3];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((p[c] * scale + 127) / 255);
    }
  }
  return out;
}

// The row shrunk (or stretched) across into scaler->acrossRow: sums of
// weight x level, per screen pixel and channel, in across.denominator units.
// The whole source pixels inside a screen pixel all weigh the same, so their
// sum is a difference of running totals of the row (scaler->runningTotals).
void ScaleAcross(ScreenScaler* scaler, const uint8_t* rgb) {
  const AxisFilter& across = scaler->across;
  uint32_t* out = scaler->acrossRow.data();
  const uint32_t* total = scaler->runningTotals.data();
  if (across.innerWeight > 0) {
    uint32_t* running = scaler->runningTotals.data();
    uint32_t r = 0, g = 0, b = 0;
    for (int p = 0; p < scaler->sourceWidth; ++p) {
      running[p * 3 + 0] = r;
      running[p * 3 + 1] = g;
      running[p * 3 + 2] = b;
      r += rgb[p * 3 + 0];
      g += rgb[p * 3 + 1];
      b += rgb[p * 3 + 2];
    }
  }
  for (int x = 0; x < scaler->width; ++x) {
    const int first = across.first[x];
    const int last = across.last[x];
    const uint32_t firstWeight = across.firstWeight[x];
    const uint32_t lastWeight = across.lastWeight[x];
    const uint8_t* a = rgb + static_cast<size_t>(first) * 3;
    const uint8_t* b = rgb + static_cast<size_t>(last) * 3;
    for (int c = 0; c < 3; ++c) {
      uint32_t value = firstWeight * a[c] + lastWeight * b[c];
      // the pixels first + 1 .. last - 1
      if (last > first + 1) value += across.innerWeight * (total[last * 3 + c] - total[(first + 1) * 3 + c]);
      out[x * 3 + c] = value;
    }
  }
}

uint32_t DownWeight(const AxisFilter& down, int y, int sourceRow) {
  if (sourceRow == down.first[y]) return down.firstWeight[y];
  if (sourceRow == down.last[y]) return down.lastWeight[y];
  return down.innerWeight;
}

// The most screen rows that are open at once when the source rows come in
// order: those from the lowest one not finished to the highest one begun.
int MostOpenRows(const AxisFilter& down, int sourceLength) {
  const int rows = static_cast<int>(down.first.size());
  int lowest = 0, highest = -1, most = 1;
  for (int t = 0; t < sourceLength; ++t) {
    while (lowest < rows && down.last[lowest] < t) ++lowest;
    while (highest + 1 < rows && down.first[highest + 1] <= t) ++highest;
    most = std::max(most, highest - lowest + 1);
  }
  return most;
}

}  // namespace

void FitOnScreen(int width, int height, int* left, int* top, int* fittedWidth, int* fittedHeight) {
  int64_t w = width;
  int64_t h = height;
  if (w * kScreenHeight >= h * kScreenWidth) {  // as wide as 4:3 or wider
    *fittedWidth = kScreenWidth;
    *fittedHeight = static_cast<int>(std::max<int64_t>(1, (h * kScreenWidth * 2 + w) / (2 * w)));
  } else {
    *fittedHeight = kScreenHeight;
    *fittedWidth = static_cast<int>(std::max<int64_t>(1, (w * kScreenHeight * 2 + h) / (2 * h)));
  }
  *fittedWidth = std::min(*fittedWidth, kScreenWidth);
  *fittedHeight = std::min(*fittedHeight, kScreenHeight);
  *left = (kScreenWidth - *fittedWidth) / 2;
  *top = (kScreenHeight - *fittedHeight) / 2;
}

AxisFilter MakeAxisFilter(int sourceLength, int screenLength) {
  AxisFilter filter;
  const int64_t s = sourceLength;
  const int64_t o = screenLength;
  filter.first.resize(screenLength);
  filter.last.resize(screenLength);
  filter.firstWeight.resize(screenLength);
  filter.lastWeight.resize(screenLength);
  auto one = [&](int x, int64_t pixel) {  // a single source pixel, all the weight
    filter.first[x] = filter.last[x] = static_cast<int32_t>(pixel);
    filter.firstWeight[x] = static_cast<uint32_t>(filter.denominator);
    filter.lastWeight[x] = 0;
  };
  if (s > o) {
    // Source pixel p spans [p O, (p + 1) O), screen pixel x spans [x S, (x + 1) S).
    filter.denominator = s;
    filter.innerWeight = static_cast<uint32_t>(o);
    for (int x = 0; x < screenLength; ++x) {
      const int64_t begin = x * s, end = (x + 1) * s;
      const int64_t first = begin / o, last = (end - 1) / o;  // first < last, as S > O
      filter.first[x] = static_cast<int32_t>(first);
      filter.last[x] = static_cast<int32_t>(last);
      filter.firstWeight[x] = static_cast<uint32_t>((first + 1) * o - begin);
      filter.lastWeight[x] = static_cast<uint32_t>(end - last * o);
    }
  } else if (s < o) {
    // The centre of screen pixel x lies at ((2x + 1) S - O) / (2 O) source
    // pixels (source pixel p centred at p); edge pixels are held.
    filter.denominator = 2 * o;
    for (int x = 0; x < screenLength; ++x) {
      const int64_t position = (2 * x + 1) * s - o;
      const int64_t first = position <= 0 ? 0 : position / (2 * o);
      const int64_t fraction = position <= 0 ? 0 : position % (2 * o);
      if (first >= s - 1 || fraction == 0) {
        one(x, std::min(first, s - 1));
      } else {
        filter.first[x] = static_cast<int32_t>(first);
        filter.last[x] = static_cast<int32_t>(first + 1);
        filter.firstWeight[x] = static_cast<uint32_t>(2 * o - fraction);
        filter.lastWeight[x] = static_cast<uint32_t>(fraction);
      }
    }
  } else {
    filter.denominator = 1;
    for (int x = 0; x < screenLength; ++x) one(x, x);
  }
  return filter;
}

void StartScaling(ScreenScaler* scaler, const SourceLayout& layout) {
  FitOnScreen(layout.pictureWidth, layout.pictureHeight, &scaler->left, &scaler->top, &scaler->width,
              &scaler->height);
  scaler->sourceWidth = layout.width;
  scaler->sourceHeight = layout.height;
  scaler->pixels = layout.pixels;
  scaler->across = MakeAxisFilter(layout.width, scaler->width);
  scaler->down = MakeAxisFilter(layout.height, scaler->height);
  scaler->toSixteenths =
      16.0 / (static_cast<double>(scaler->across.denominator) * static_cast<double>(scaler->down.denominator));
  scaler->allOpen = layout.interlaced;
  scaler->openRows = layout.interlaced ? scaler->height : MostOpenRows(scaler->down, layout.height);
  scaler->sums.assign(static_cast<size_t>(scaler->openRows) * scaler->width * 3, 0);
  scaler->acrossRow.assign(static_cast<size_t>(scaler->width) * 3, 0);
  scaler->rgbRow.assign(static_cast<size_t>(layout.width) * 3, 0);
  scaler->runningTotals.assign(scaler->across.innerWeight > 0 ? static_cast<size_t>(layout.width) * 3 : 0, 0);
  scaler->lowestUnfinished = 0;
  scaler->finishedRows = 0;
}

void ScaleSourceRow(ScreenScaler* scaler, const RowBatch& batch, int r) {
  const int sourceRow = batch.firstRow + r * batch.rowStep;
  ScaleAcross(scaler, AsRgbRow(scaler, batch, r));

  // The screen rows this source row is part of: from the first that ends at
  // or after it to the last that begins at or before it.
  const AxisFilter& down = scaler->down;
  const int firstRow = static_cast<int>(std::lower_bound(down.last.begin(), down.last.end(), sourceRow) - down.last.begin());
  const int lastRow =
      static_cast<int>(std::upper_bound(down.first.begin(), down.first.end(), sourceRow) - down.first.begin()) - 1;
  const size_t rowValues = static_cast<size_t>(scaler->width) * 3;
  const uint32_t* across = scaler->acrossRow.data();
  for (int y = firstRow; y <= lastRow; ++y) {
    const uint64_t weight = DownWeight(down, y, sourceRow);  // 32 x 32 -> 64 bits, which vectorises
    uint64_t* sum = &scaler->sums[static_cast<size_t>(scaler->allOpen ? y : y % scaler->openRows) * rowValues];
    for (size_t i = 0; i < rowValues; ++i) sum[i] += weight * static_cast<uint64_t>(across[i]);
  }
  if (scaler->allOpen) return;
  while (scaler->lowestUnfinished < scaler->height && down.last[scaler->lowestUnfinished] <= sourceRow)
    ++scaler->lowestUnfinished;
  scaler->finishedRows = scaler->lowestUnfinished;
}

void FinishScaling(ScreenScaler* scaler) {
  scaler->lowestUnfinished = scaler->height;
  scaler->finishedRows = scaler->height;
}

void TakeScaledRow(ScreenScaler* scaler, int y, uint16_t* out) {
  const size_t rowValues = static_cast<size_t>(scaler->width) * 3;
  uint64_t* sum = &scaler->sums[static_cast<size_t>(scaler->allOpen ? y : y % scaler->openRows) * rowValues];
  const double scale = scaler->toSixteenths;
  // The sums are whole numbers below 2^53, so the product is within a hair
  // of the exact quotient and rounds as it would: a flat colour comes out as
  // exactly its sixteenths.
  for (size_t i = 0; i < rowValues; ++i) {
    out[i] = static_cast<uint16_t>(static_cast<double>(sum[i]) * scale + 0.5);
    sum[i] = 0;
  }
}

bool PassesRowsStraight(const ScreenScaler& scaler) {
  return !scaler.allOpen && scaler.sourceWidth == scaler.width && scaler.sourceHeight == scaler.height;
}

// The sums of one source pixel at weight 1 across and down, times 16: the
// level itself in sixteenths, as AsRgbRow makes it.
void PassRowStraight(const ScreenScaler& scaler, const RowBatch& batch, int r, uint16_t* out) {
  const uint8_t* in = batch.Row(r);
  const int width = scaler.width;
  if (scaler.pixels == PixelLayout::kRgb) {
    for (int i = 0; i < width * 3; ++i) out[i] = static_cast<uint16_t>(in[i] << 4);
    return;
  }
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = in + static_cast<size_t>(x) * 4;
    const int scale = p[3];
    for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint16_t>(((p[c] * scale + 127) / 255) << 4);
  }
}
