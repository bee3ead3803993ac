#include "trakpic/nearest_colour.h"

#include <algorithm>

namespace {

constexpr int kCellLevels = 8;  // levels per cell side
constexpr int kCellsPerSide = 256 / kCellLevels;
constexpr int kCellCount = kCellsPerSide * kCellsPerSide * kCellsPerSide;

}  // namespace

NearestColourTable MakeNearestColourTable(const Palette& palette) {
  NearestColourTable table;
  table.palette = palette;
  table.cellStart.assign(kCellCount, -1);
  table.candidates.reserve(64 * 1024);
  table.channelLeast.resize(3 * kCellsPerSide * 256);
  table.channelGreatest.resize(3 * kCellsPerSide * 256);
  for (int channel = 0; channel < 3; ++channel) {
    for (int cell = 0; cell < kCellsPerSide; ++cell) {
      const int lo = cell * kCellLevels;
      const int hi = lo + kCellLevels - 1;
      int32_t* least = &table.channelLeast[(channel * kCellsPerSide + cell) * 256];
      int32_t* greatest = &table.channelGreatest[(channel * kCellsPerSide + cell) * 256];
      for (int index = 0; index < 256; ++index) {
        int value = palette.rgb[index][channel];
        int outside = value < lo ? lo - value : (value > hi ? value - hi : 0);
        int far = std::max(value - lo, hi - value);
        least[index] = outside * outside;
        greatest[index] = far * far;
      }
    }
  }
  return table;
}

void BuildCell(NearestColourTable* table, int cell) {
  const int coordinate[3] = {cell >> 10, (cell >> 5) & 31, cell & 31};
  const int32_t* least[3];
  const int32_t* greatest[3];
  for (int channel = 0; channel < 3; ++channel) {
    least[channel] = &table->channelLeast[(channel * kCellsPerSide + coordinate[channel]) * 256];
    greatest[channel] = &table->channelGreatest[(channel * kCellsPerSide + coordinate[channel]) * 256];
  }
  // The least, over the entries, of their greatest distance to the cell.
  int32_t leastDistance[256];
  int32_t bound = 1 << 30;
  for (int index = 0; index < 256; ++index) {
    leastDistance[index] = least[0][index] + least[1][index] + least[2][index];
    bound = std::min(bound, greatest[0][index] + greatest[1][index] + greatest[2][index]);
  }
  table->cellStart[cell] = static_cast<int32_t>(table->candidates.size());
  table->candidates.push_back(0);
  int count = 0;
  for (int index = 0; index < 256; ++index) {
    if (leastDistance[index] <= bound) {  // <=: an entry that can tie stays in
      table->candidates.push_back(static_cast<uint8_t>(index));
      ++count;
    }
  }
  table->candidates[table->cellStart[cell]] = static_cast<uint8_t>(count - 1);
}
