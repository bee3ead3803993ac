#include "trakpic/screen_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source pixels one output pixel of an axis is made of.
struct AxisTaps {
  std::vector<int> first;    // per output pixel: index into source/weight
  std::vector<int> count;    // per output pixel: number of taps
  std::vector<int> source;   // tap: source pixel
  std::vector<int> weight;   // tap: weight, kWeightOne in total per output pixel
};

void AddOutputPixel(AxisTaps* taps, const std::vector<double>& weights, int firstSource) {
  // Turn the weights into fixed point whose sum is exactly one: the rounding
  // remainder goes to the largest tap.
  int start = static_cast<int>(taps->source.size());
  int total = 0;
  int largest = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    int weight = static_cast<int>(std::lround(weights[i] * kWeightOne));
    if (weight == 0) continue;
    taps->source.push_back(firstSource + static_cast<int>(i));
    taps->weight.push_back(weight);
    total += weight;
    if (largest < 0 || weight > taps->weight[largest]) largest = static_cast<int>(taps->weight.size()) - 1;
  }
  if (largest < 0) {  // cannot happen for sane sizes; keep one tap all the same
    taps->source.push_back(firstSource);
    taps->weight.push_back(0);
    largest = static_cast<int>(taps->weight.size()) - 1;
  }
  taps->weight[largest] += kWeightOne - total;
  taps->first.push_back(start);
  taps->count.push_back(static_cast<int>(taps->source.size()) - start);
}

AxisTaps MakeAxisTaps(int sourceLength, int outputLength) {
  AxisTaps taps;
  double ratio = static_cast<double>(sourceLength) / outputLength;
  std::vector<double> weights;
  for (int out = 0; out < outputLength; ++out) {
    weights.clear();
    if (sourceLength > outputLength) {
      // Area average over [out * ratio, (out + 1) * ratio).
      double begin = out * ratio;
      double end = (out + 1) * ratio;
      int first = static_cast<int>(std::floor(begin));
      int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int s = first; s <= last; ++s) {
        double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
        weights.push_back(std::max(0.0, overlap) / ratio);
      }
      AddOutputPixel(&taps, weights, first);
    } else {
      // Linear interpolation between pixel centres, edges held.
      double centre = (out + 0.5) * ratio - 0.5;
      centre = std::clamp(centre, 0.0, static_cast<double>(sourceLength - 1));
      int first = static_cast<int>(std::floor(centre));
      double fraction = centre - first;
      if (first + 1 >= sourceLength || fraction == 0.0) {
        weights.push_back(1.0);
      } else {
        weights.push_back(1.0 - fraction);
        weights.push_back(fraction);
      }
      AddOutputPixel(&taps, weights, first);
    }
  }
  return taps;
}

// The inner loops of the pass down, in fixed blocks of 16 samples that the
// compiler turns into vector instructions, then the rest one by one.
constexpr size_t kBlock = 16;

void AddWeightedRow(const uint8_t* in, int32_t weight, int32_t* total, size_t count) {
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) total[i + k] += in[i + k] * weight;
  for (; i < count; ++i) total[i] += in[i] * weight;
}

// From weighted 8-bit sums to 1/256 levels.
void StoreRow(const int32_t* total, uint16_t* out, size_t count) {
  constexpr int kShift = kWeightBits - 8;
  constexpr int kHalf = 1 << (kShift - 1);
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) out[i + k] = static_cast<uint16_t>((total[i + k] + kHalf) >> kShift);
  for (; i < count; ++i) out[i] = static_cast<uint16_t>((total[i] + kHalf) >> kShift);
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

ScaledPicture ScaleToScreen(const RgbPicture& picture) {
  ScaledPicture scaled;
  FitOnScreen(picture.width, picture.height, &scaled.left, &scaled.top, &scaled.width, &scaled.height);
  AxisTaps across = MakeAxisTaps(picture.width, scaled.width);
  AxisTaps down = MakeAxisTaps(picture.height, scaled.height);

  // Down first, over whole source rows (long runs of contiguous samples the
  // compiler can vectorise): 8-bit values weighted into 1/256 levels, which
  // fit 16 bits. Then across the much shorter rows that remain.
  const size_t sourceRow = static_cast<size_t>(picture.width) * 3;
  std::vector<uint16_t> rows(static_cast<size_t>(scaled.height) * sourceRow);
  std::vector<int32_t> sum(sourceRow);
  for (int y = 0; y < scaled.height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const int first = down.first[y];
    const int end = first + down.count[y];
    for (int t = first; t < end; ++t) {
      const uint8_t* in = &picture.rgb[static_cast<size_t>(down.source[t]) * sourceRow];
      const int32_t w = down.weight[t];
      AddWeightedRow(in, w, sum.data(), sourceRow);
    }
    StoreRow(sum.data(), &rows[static_cast<size_t>(y) * sourceRow], sourceRow);
  }

  // Across: 1/256 levels weighted, then rounded to 1/16 levels.
  const int outWidth = scaled.width;
  scaled.rgb16.resize(static_cast<size_t>(scaled.height) * outWidth * 3);
  for (int y = 0; y < scaled.height; ++y) {
    const uint16_t* in = &rows[static_cast<size_t>(y) * sourceRow];
    uint16_t* out = &scaled.rgb16[static_cast<size_t>(y) * outWidth * 3];
    for (int x = 0; x < outWidth; ++x) {
      int32_t r = 0, g = 0, b = 0;
      const int first = across.first[x];
      const int end = first + across.count[x];
      for (int t = first; t < end; ++t) {
        const uint16_t* p = in + across.source[t] * 3;
        const int32_t w = across.weight[t];
        r += p[0] * w;
        g += p[1] * w;
        b += p[2] * w;
      }
      constexpr int kShift = kWeightBits + 4;
      constexpr int kHalf = 1 << (kShift - 1);
      out[x * 3 + 0] = static_cast<uint16_t>((r + kHalf) >> kShift);
      out[x * 3 + 1] = static_cast<uint16_t>((g + kHalf) >> kShift);
      out[x * 3 + 2] = static_cast<uint16_t>((b + kHalf) >> kShift);
    }
  }
  return scaled;
}
