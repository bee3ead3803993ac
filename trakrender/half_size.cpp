/*
 * Halves a screen by averaging each block of 2 x 2 pixels and taking the closest palette colour.
 * The sizer carries two things from call to call: the colour found for each sum, and the last
 * screen, against which blocks are compared so that only changed ones are worked out again.
 * Skipped blocks keep what `half` already holds, so the same sizer and the same untouched `half`
 * belong together.
 */
#include "trakrender/half_size.h"

#include <cstring>

namespace {

// The nearest palette colour to the average of four colours, found from the
// channels' sums (four times the average, so no rounding is needed); on a
// tie the lowest index.
uint8_t NearestToSum(HalfSizer& sizer, int red, int green, int blue) {
  // A sum is at most 4 x 255 = 1020 and fits in ten bits, so the channels never overlap: sums 1,
  // 2, 3 give 1048576 + 2048 + 3 = 1050627.
  const uint32_t key = static_cast<uint32_t>(red) << 20 | static_cast<uint32_t>(green) << 10 | static_cast<uint32_t>(blue);
  auto found = sizer.nearest.find(key);
  if (found != sizer.nearest.end()) return found->second;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    // For a sum of 42 (average 10.5), entries 10 and 11 differ by -2 and 2, a tie in this channel.
    const long dr = 4L * sizer.rgb[i][0] - red;
    const long dg = 4L * sizer.rgb[i][1] - green;
    const long db = 4L * sizer.rgb[i][2] - blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  sizer.nearest.emplace(key, static_cast<uint8_t>(best));
  return static_cast<uint8_t>(best);
}

uint8_t HalveBlock(HalfSizer& sizer, const uint8_t* top, const uint8_t* bottom) {
  const uint8_t a = top[0], b = top[1], c = bottom[0], d = bottom[1];
  // A block of one index keeps it, even where a lower index has the same colour.
  if (a == b && a == c && a == d) return a;
  int sum[3];
  for (int channel = 0; channel < 3; ++channel)
    sum[channel] = sizer.rgb[a][channel] + sizer.rgb[b][channel] + sizer.rgb[c][channel] + sizer.rgb[d][channel];
  return NearestToSum(sizer, sum[0], sum[1], sum[2]);
}

}  // namespace

HalfSizer StartHalfSizer(const uint8_t rgb8[kPaletteBytes]) {
  HalfSizer sizer;
  std::memcpy(sizer.rgb, rgb8, kPaletteBytes);
  return sizer;
}

void HalveScreen(const Picture& screen, HalfSizer& sizer, Picture& half) {
  const int width = screen.width;
  const bool fresh = sizer.source.width != screen.width || sizer.source.height != screen.height;
  // This copy equals the screen, so `fresh` must bypass the comparisons below, or no block would
  // be computed.
  if (fresh) sizer.source = screen;
  if (half.width != width / 2 || half.height != screen.height / 2) half = BlankPicture(width / 2, screen.height / 2);
  for (int y = 0; y < half.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(2 * y) * width;
    const uint8_t* top = &screen.pixels[row];
    const uint8_t* bottom = top + width;
    uint8_t* oldTop = &sizer.source.pixels[row];
    uint8_t* oldBottom = oldTop + width;
    // Rows that did not change keep their halves.
    if (!fresh && std::memcmp(top, oldTop, static_cast<std::size_t>(width)) == 0 &&
        std::memcmp(bottom, oldBottom, static_cast<std::size_t>(width)) == 0)
      continue;
    uint8_t* out = &half.pixels[static_cast<std::size_t>(y) * half.width];
    for (int x = 0; x < half.width; ++x) {
      const int at = 2 * x;
      if (!fresh && top[at] == oldTop[at] && top[at + 1] == oldTop[at + 1] && bottom[at] == oldBottom[at] &&
          bottom[at + 1] == oldBottom[at + 1])
        continue;
      out[x] = HalveBlock(sizer, top + at, bottom + at);
    }
    // The old rows are replaced only now, since the block comparisons above still read them.
    std::memcpy(oldTop, top, static_cast<std::size_t>(width));
    std::memcpy(oldBottom, bottom, static_cast<std::size_t>(width));
  }
}
