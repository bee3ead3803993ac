// Exact nearest palette colour: the entry with the smallest squared distance
// in 8-bit red, green, blue; among equally near entries the highest index.
//
// The tie rule keeps pictures off colour 0 where the palette holds a second
// black: the programs clear their boxes with colour 0 and the editor's picture
// probe takes colour 0 at (500, 100) for "no picture was painted", so a black
// border or a black patch there must not come out as index 0.
//
// The search: RGB space is cut into 32 x 32 x 32 cells of 8 x 8 x 8 levels.
// For a cell, an entry can be the nearest for some colour inside it only if
// its least distance to the cell is no larger than the greatest distance of
// the best-placed entry (the least, over all entries, of the greatest distance
// to the cell): whatever the colour, that entry is at most that far. Each
// cell's list keeps exactly those candidates, and a query scans only its
// cell's list, usually a handful of entries, so the answer is always exactly
// the brute-force one. Lists are built the first time a cell is asked for,
// since a picture touches only part of the 32,768 cells.
#pragma once

#include <cstdint>
#include <vector>

#include "trakpic/picture.h"

struct NearestColourTable {
  Palette palette;
  std::vector<int32_t> cellStart;     // per cell: offset into candidates, -1 = not built yet
  std::vector<uint8_t> candidates;    // per built cell: count - 1, then the indices in rising order
  // Per channel, cell coordinate (0..31) and entry: the least and the
  // greatest squared distance along that channel from the entry to the
  // cell's range, so a cell's bounds are three sums per entry.
  std::vector<int32_t> channelLeast;     // [3][32][256]
  std::vector<int32_t> channelGreatest;  // [3][32][256]
};

NearestColourTable MakeNearestColourTable(const Palette& palette);

// Builds the cell's list on first use.
void BuildCell(NearestColourTable* table, int cell);

inline int CellOf(int red, int green, int blue) {
  return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

// The nearest entry for a colour with channels 0..255.
inline uint8_t NearestColour(NearestColourTable* table, int red, int green, int blue) {
  int cell = CellOf(red, green, blue);
  if (table->cellStart[cell] < 0) BuildCell(table, cell);
  const uint8_t* list = &table->candidates[table->cellStart[cell]];
  int count = list[0] + 1;  // stored as count - 1, so 256 candidates fit a byte
  uint8_t best = 0;
  int bestDistance = 1 << 30;
  for (int i = 1; i <= count; ++i) {
    const auto& entry = table->palette.rgb[list[i]];
    int dr = red - entry[0];
    int dg = green - entry[1];
    int db = blue - entry[2];
    int distance = dr * dr + dg * dg + db * db;
    if (distance <= bestDistance) {  // <=: the later (higher) index wins a tie
      bestDistance = distance;
      best = list[i];
    }
  }
  return best;
}
