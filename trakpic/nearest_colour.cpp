#include "trakpic/nearest_colour.h"

#include <algorithm>

namespace {

constexpr int kCellLevels = 8;  // levels per cell side
constexpr int kCellsPerSide = 256 / kCellLevels;
constexpr int kCellCount = kCellsPerSide * kCellsPerSide * kCellsPerSide;
constexpr int kCellColours = kCellLevels * kCellLevels * kCellLevels;
constexpr int kRegionLevels = 32;  // levels per region side: 4 x 4 x 4 cells
constexpr int kRegionsPerSide = 256 / kRegionLevels;
constexpr int kRegionCount = kRegionsPerSide * kRegionsPerSide * kRegionsPerSide;
constexpr int kMostTriedToBeatAll = 16;

// Of the entries "from", those that can be the nearest for some colour in the
// box of side "size" from "low", in their order; returns their count.
int BoxCandidates(const Palette& palette, const int low[3], int size, const uint8_t* from, int fromCount,
                  uint8_t* candidates) {
  int32_t leastDistance[256];
  int32_t bound = INT32_MAX;  // the least, over the entries, of their greatest distance to the box
  for (int n = 0; n < fromCount; ++n) {
    int32_t least = 0;
    int32_t greatest = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int value = palette.rgb[from[n]][channel];
      const int high = low[channel] + size - 1;
      const int outside = value < low[channel] ? low[channel] - value : (value > high ? value - high : 0);
      const int far = std::max(value - low[channel], high - value);
      least += outside * outside;
      greatest += far * far;
    }
    leastDistance[n] = least;
    bound = std::min(bound, greatest);
  }
  int count = 0;
  for (int n = 0; n < fromCount; ++n) {
    candidates[count] = from[n];
    count += leastDistance[n] <= bound;  // <=: one that can tie stays in
  }
  return count;
}

// The candidates of the region a cell lies in, found the first time.
const uint8_t* RegionCandidates(NearestColourTable* table, const int cellCoordinate[3], int* count) {
  const int coordinate[3] = {cellCoordinate[0] * kCellLevels / kRegionLevels,
                             cellCoordinate[1] * kCellLevels / kRegionLevels,
                             cellCoordinate[2] * kCellLevels / kRegionLevels};
  const int region = (coordinate[0] * kRegionsPerSide + coordinate[1]) * kRegionsPerSide + coordinate[2];
  if (table->regionStart[region] < 0) {
    const int low[3] = {coordinate[0] * kRegionLevels, coordinate[1] * kRegionLevels, coordinate[2] * kRegionLevels};
    uint8_t candidates[256];
    const int found = BoxCandidates(table->palette, low, kRegionLevels, table->lastOfEachColour.data(),
                                    static_cast<int>(table->lastOfEachColour.size()), candidates);
    table->regionStart[region] = static_cast<int32_t>(table->regionCandidates.size());
    table->regionCandidates.push_back(static_cast<uint8_t>(found - 1));  // 1..256 kept as 0..255
    table->regionCandidates.insert(table->regionCandidates.end(), candidates, candidates + found);
  }
  const uint8_t* list = &table->regionCandidates[table->regionStart[region]];
  *count = list[0] + 1;
  return list + 1;
}

// Whether entry "loser" is nowhere in the cell the answer because entry
// "winner" always beats it: nearer, or as near with the higher index. The
// difference of the two squared distances is linear in the colour, so its
// least over the cell is at the corner towards which loser lies.
bool AlwaysBeaten(const Palette& palette, const int low[3], int loser, int winner) {
  int least = 0;  // of distance(loser)^2 - distance(winner)^2
  for (int channel = 0; channel < 3; ++channel) {
    const int l = palette.rgb[loser][channel];
    const int w = palette.rgb[winner][channel];
    const int corner = low[channel] + (l > w ? kCellLevels - 1 : 0);
    least += l * l - w * w - 2 * corner * (l - w);
  }
  return least > 0 || (least == 0 && winner > loser);
}

}  // namespace

NearestColourTable MakeNearestColourTable(const Palette& palette) {
  NearestColourTable table;
  table.palette = palette;
  table.cells.assign(kCellCount, NearestCell{0, kCellNotBuilt});
  // Room for the cells of many answers a photo touches, so the answers are
  // seldom moved while they grow.
  table.answers.reserve(256 + 2048 * kCellColours);
  table.answers.resize(256);
  for (int index = 0; index < 256; ++index) table.answers[index] = static_cast<uint8_t>(index);
  // Sorted by colour, then index: the last of each run of one colour.
  std::vector<uint32_t> byColour(256);
  for (int index = 0; index < 256; ++index) {
    const auto& rgb = palette.rgb[index];
    byColour[index] = (uint32_t{rgb[0]} << 24) | (uint32_t{rgb[1]} << 16) | (uint32_t{rgb[2]} << 8) | index;
  }
  std::sort(byColour.begin(), byColour.end());
  for (int n = 0; n < 256; ++n) {
    if (n == 255 || (byColour[n] >> 8) != (byColour[n + 1] >> 8))
      table.lastOfEachColour.push_back(static_cast<uint8_t>(byColour[n] & 0xff));
  }
  std::sort(table.lastOfEachColour.begin(), table.lastOfEachColour.end());
  table.regionStart.assign(kRegionCount, -1);
  return table;
}

void BuildCell(NearestColourTable* table, int cell) {
  const int coordinate[3] = {cell >> 10, (cell >> 5) & 31, cell & 31};
  int regionCount = 0;
  const uint8_t* region = RegionCandidates(table, coordinate, &regionCount);
  const int low[3] = {coordinate[0] * kCellLevels, coordinate[1] * kCellLevels, coordinate[2] * kCellLevels};
  uint8_t candidates[256];
  int count = BoxCandidates(table->palette, low, kCellLevels, region, regionCount, candidates);
  // Most cells lie inside one entry's region: one candidate beats all others.
  // (Only a few are tried: a palette crowded into a corner leaves far cells
  // many candidates, and those go to the answers below.)
  for (int n = 0; n < count && count > 1 && count <= kMostTriedToBeatAll; ++n) {
    bool beatsAll = true;
    for (int m = 0; m < count && beatsAll; ++m)
      beatsAll = m == n || AlwaysBeaten(table->palette, low, candidates[m], candidates[n]);
    if (beatsAll) {
      candidates[0] = candidates[n];
      count = 1;
    }
  }
  if (count == 1) {
    table->cells[cell] = NearestCell{candidates[0], 0};
    return;
  }

  // Each colour's best so far as distance * 256 + (255 - index): the least
  // key is the nearest entry, and of equally near ones the highest index.
  int32_t best[kCellColours];
  int32_t keys[kCellColours];
  for (int n = 0; n < count; ++n) {
    const int index = candidates[n];
    // Squared distance along each channel for the cell's 8 levels, times
    // 256; blue's with the index part of the key.
    int32_t along[3][kCellLevels];
    for (int channel = 0; channel < 3; ++channel) {
      for (int level = 0; level < kCellLevels; ++level) {
        const int difference = low[channel] + level - table->palette.rgb[index][channel];
        along[channel][level] = (difference * difference) << 8;
      }
    }
    for (int level = 0; level < kCellLevels; ++level) along[2][level] |= 255 - index;
    int32_t* key = n == 0 ? best : keys;
    for (int red = 0; red < kCellLevels; ++red) {
      for (int green = 0; green < kCellLevels; ++green) {
        const int32_t redGreen = along[0][red] + along[1][green];
        for (int blue = 0; blue < kCellLevels; ++blue) key[(red * kCellLevels + green) * kCellLevels + blue] = redGreen + along[2][blue];
      }
    }
    if (n > 0) {
      for (int colour = 0; colour < kCellColours; ++colour) best[colour] = std::min(best[colour], keys[colour]);
    }
  }
  int32_t differences = 0;
  for (int colour = 1; colour < kCellColours; ++colour) differences |= best[colour] ^ best[0];
  if ((differences & 0xff) == 0) {
    table->cells[cell] = NearestCell{static_cast<uint32_t>(255 - (best[0] & 0xff)), 0};
    return;
  }
  const size_t first = table->answers.size();
  table->answers.resize(first + kCellColours);
  uint8_t* answers = &table->answers[first];
  for (int colour = 0; colour < kCellColours; ++colour) answers[colour] = static_cast<uint8_t>(255 - (best[colour] & 0xff));
  table->cells[cell] = NearestCell{static_cast<uint32_t>(first), kCellColours - 1};
}
