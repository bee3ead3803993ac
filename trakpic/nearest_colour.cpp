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

// The least and the greatest squared distance along one channel from a
// value to the levels low .. low + size - 1.
void AxisDistances(int value, int low, int size, int32_t* least, int32_t* greatest) {
  const int high = low + size - 1;
  const int outside = value < low ? low - value : (value > high ? value - high : 0);
  const int far = std::max(value - low, high - value);
  *least = outside * outside;
  *greatest = far * far;
}

// The entries that can be the nearest for some colour in a box, given each
// one's least and greatest squared distance to it: kept are those no farther
// at the least than the best-placed entry at the greatest. Returns the count.
int BoxCandidates(const uint8_t* entries, const int32_t* least, const int32_t* greatest, int entryCount,
                  uint8_t* candidates) {
  int32_t bound = INT32_MAX;
  for (int n = 0; n < entryCount; ++n) bound = std::min(bound, greatest[n]);
  int count = 0;
  for (int n = 0; n < entryCount; ++n) {
    candidates[count] = entries[n];
    count += least[n] <= bound;  // <=: one that can tie stays in
  }
  return count;
}

// The region of 4 x 4 x 4 cells a cell lies in, its candidates found the
// first time, with their distances along each channel to each of its cells.
const NearestRegion& RegionOf(NearestColourTable* table, const int cellCoordinate[3]) {
  const int cellsPerRegion = kRegionLevels / kCellLevels;
  int coordinate[3];
  for (int channel = 0; channel < 3; ++channel) coordinate[channel] = cellCoordinate[channel] / cellsPerRegion;
  const int index = (coordinate[0] * kRegionsPerSide + coordinate[1]) * kRegionsPerSide + coordinate[2];
  NearestRegion& region = table->regions[index];
  if (!region.candidates.empty()) return region;

  const std::vector<uint8_t>& entries = table->lastOfEachColour;
  const int entryCount = static_cast<int>(entries.size());
  int32_t least[256] = {};
  int32_t greatest[256] = {};
  for (int n = 0; n < entryCount; ++n) {
    for (int channel = 0; channel < 3; ++channel) {
      int32_t alongLeast, alongGreatest;
      AxisDistances(table->palette.rgb[entries[n]][channel], coordinate[channel] * kRegionLevels, kRegionLevels,
                    &alongLeast, &alongGreatest);
      least[n] += alongLeast;
      greatest[n] += alongGreatest;
    }
  }
  uint8_t candidates[256];
  const int count = BoxCandidates(entries.data(), least, greatest, entryCount, candidates);
  region.candidates.assign(candidates, candidates + count);
  region.least.resize(3 * cellsPerRegion * count);
  region.greatest.resize(3 * cellsPerRegion * count);
  for (int channel = 0; channel < 3; ++channel) {
    for (int cell = 0; cell < cellsPerRegion; ++cell) {
      const int low = coordinate[channel] * kRegionLevels + cell * kCellLevels;
      const size_t at = static_cast<size_t>(channel * cellsPerRegion + cell) * count;
      for (int n = 0; n < count; ++n)
        AxisDistances(table->palette.rgb[candidates[n]][channel], low, kCellLevels, &region.least[at + n],
                      &region.greatest[at + n]);
    }
  }
  return region;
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

// Finds the cell's candidates, and its answers unless there are cells
// enough of answers already.
void BuildCell(NearestColourTable* table, int cell) {
  const int coordinate[3] = {cell >> 10, (cell >> 5) & 31, cell & 31};
  const int low[3] = {coordinate[0] * kCellLevels, coordinate[1] * kCellLevels, coordinate[2] * kCellLevels};
  const NearestRegion& region = RegionOf(table, coordinate);
  const int regionCount = static_cast<int>(region.candidates.size());
  const int cellsPerRegion = kRegionLevels / kCellLevels;
  int32_t least[256];
  int32_t greatest[256];
  const int32_t* alongLeast[3];
  const int32_t* alongGreatest[3];
  for (int channel = 0; channel < 3; ++channel) {
    const int cellInRegion = coordinate[channel] % cellsPerRegion;
    const size_t at = static_cast<size_t>(channel * cellsPerRegion + cellInRegion) * regionCount;
    alongLeast[channel] = &region.least[at];
    alongGreatest[channel] = &region.greatest[at];
  }
  for (int n = 0; n < regionCount; ++n) {
    least[n] = alongLeast[0][n] + alongLeast[1][n] + alongLeast[2][n];
    greatest[n] = alongGreatest[0][n] + alongGreatest[1][n] + alongGreatest[2][n];
  }
  uint8_t candidates[256];
  int count = BoxCandidates(region.candidates.data(), least, greatest, regionCount, candidates);
  // If one candidate is the answer all over the cell, it is the one nearest
  // the cell's centre (entries of one colour being one). Candidates it beats
  // at every colour of the cell are dropped; most cells keep it alone.
  int nearest = 0;
  int nearestDistance = INT32_MAX;  // squared, in half levels
  for (int n = 0; n < count; ++n) {
    int distance = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int difference = 2 * (low[channel] - table->palette.rgb[candidates[n]][channel]) + kCellLevels - 1;
      distance += difference * difference;
    }
    if (distance <= nearestDistance) {
      nearest = candidates[n];
      nearestDistance = distance;
    }
  }
  int kept = 0;
  for (int n = 0; n < count; ++n) {
    if (candidates[n] == nearest || !AlwaysBeaten(table->palette, low, candidates[n], nearest))
      candidates[kept++] = candidates[n];
  }
  count = kept;
  if (count == 1) {
    table->cells[cell] = NearestCell{candidates[0], 0};
    return;
  }
  if (table->answers.size() >= 256 + static_cast<size_t>(kMostAnswerCells) * kCellColours) {
    table->cells[cell] = NearestCell{static_cast<uint32_t>(table->lists.size()), kCellListed};
    table->lists.push_back(static_cast<uint8_t>(count - 1));  // 2..256 kept as 1..255
    table->lists.insert(table->lists.end(), candidates, candidates + count);
    return;
  }

  // Each colour's best so far as distance * 256 + (255 - index): the least
  // key is the nearest entry, and of equally near ones the highest index.
  int32_t best[kCellColours];
  std::fill(best, best + kCellColours, INT32_MAX);
  for (int n = 0; n < count; ++n) {
    const int index = candidates[n];
    // Squared distance along each channel for the cell's 8 levels, times 256.
    int32_t along[3][kCellLevels];
    for (int channel = 0; channel < 3; ++channel) {
      for (int level = 0; level < kCellLevels; ++level) {
        const int difference = low[channel] + level - table->palette.rgb[index][channel];
        along[channel][level] = (difference * difference) << 8;
      }
    }
    // Green and blue together, with the index part of the key.
    int32_t greenBlue[kCellLevels * kCellLevels];
    for (int green = 0; green < kCellLevels; ++green) {
      for (int blue = 0; blue < kCellLevels; ++blue)
        greenBlue[green * kCellLevels + blue] = (along[1][green] + along[2][blue]) | (255 - index);
    }
    for (int red = 0; red < kCellLevels; ++red) {
      int32_t* plane = &best[red * kCellLevels * kCellLevels];
      for (int colour = 0; colour < kCellLevels * kCellLevels; ++colour)
        plane[colour] = std::min(plane[colour], along[0][red] + greenBlue[colour]);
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
  for (int colour = 0; colour < kCellColours; ++colour)
    answers[colour] = static_cast<uint8_t>(255 - (best[colour] & 0xff));
  table->cells[cell] = NearestCell{static_cast<uint32_t>(first), kCellColours - 1};
}

}  // namespace

NearestColourTable MakeNearestColourTable(const Palette& palette) {
  NearestColourTable table;
  table.palette = palette;
  table.cells.assign(kCellCount, NearestCell{0, kCellNotBuilt});
  // Room for all the answers, so they are never moved as they grow; memory
  // is taken only as cells are built.
  table.answers.reserve(256 + static_cast<size_t>(kMostAnswerCells) * kCellColours);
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
  table.regions.resize(kRegionCount);
  return table;
}

uint8_t NearestColourSlowly(NearestColourTable* table, int red, int green, int blue) {
  const int cell = CellOf(red, green, blue);
  if (table->cells[cell].mask == kCellNotBuilt) BuildCell(table, cell);
  const NearestCell& found = table->cells[cell];
  if (found.mask != kCellListed) return table->answers[found.first + (WithinCell(red, green, blue) & found.mask)];
  // The least of distance * 256 + (255 - index), as for the answers.
  const uint8_t* list = &table->lists[found.first];
  const int count = list[0] + 1;
  int32_t best = INT32_MAX;
  for (int n = 1; n <= count; ++n) {
    const auto& entry = table->palette.rgb[list[n]];
    const int dr = red - entry[0], dg = green - entry[1], db = blue - entry[2];
    best = std::min(best, ((dr * dr + dg * dg + db * db) << 8) | (255 - list[n]));
  }
  return static_cast<uint8_t>(255 - (best & 0xff));
}
