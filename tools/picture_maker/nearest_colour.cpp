/*
 * Divides RGB space into cells and lists, for a given cell, the palette entries that can be
 * nearest to some colour in it. BuildCell appends that list to the shared candidates and records
 * its start, which is -1 until then.
 */
#include "tools/picture_maker/nearest_colour.h"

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
  return table;
}

void BuildCell(NearestColourTable* table, int cell) {
  // Five bits per channel: cell 1090 (1, 2, 2) starts at 8, 16, 16.
  int low[3] = {(cell >> 10) * kCellLevels, ((cell >> 5) & 31) * kCellLevels, (cell & 31) * kCellLevels};
  int leastDistance[256];
  int bound = 1 << 30;  // least over the entries of their greatest distance to the cell
  for (int index = 0; index < 256; ++index) {
    int least = 0;
    int greatest = 0;
    for (int channel = 0; channel < 3; ++channel) {
      int value = table->palette.rgb[index][channel];
      int lo = low[channel];
      int hi = lo + kCellLevels - 1;
      // Against 8..15, a value of 20 gives outside 5 and far 12.
      int outside = value < lo ? lo - value : (value > hi ? value - hi : 0);
      int far = std::max(value - lo, hi - value);
      least += outside * outside;
      greatest += far * far;
    }
    leastDistance[index] = least;
    bound = std::min(bound, greatest);
  }
  table->cellStart[cell] = static_cast<int32_t>(table->candidates.size());
  table->candidates.push_back(0);
  int count = 0;
  for (int index = 0; index < 256; ++index) {
    // Beyond bound, an entry loses everywhere in the cell to the one that set bound.
    if (leastDistance[index] <= bound) {  // <=: an entry that can tie stays in
      table->candidates.push_back(static_cast<uint8_t>(index));
      ++count;
    }
  }
  // Stored less one, so that 256 fits a byte; the entry that set bound keeps count above 0.
  table->candidates[table->cellStart[cell]] = static_cast<uint8_t>(count - 1);
}
