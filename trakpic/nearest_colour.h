// Exact nearest palette colour: the entry with the smallest squared distance
// in 8-bit red, green, blue; among equally near entries the highest index.
//
// The tie rule keeps pictures off colour 0 where the palette holds a second
// black: the programs clear their boxes with colour 0 and the editor's picture
// probe takes colour 0 at (500, 100) for "no picture was painted", so a black
// border or a black patch there must not come out as index 0.
//
// The search: RGB space is cut into 32 x 32 x 32 cells of 8 x 8 x 8 levels.
// The first time a colour in a cell is asked for, the cell gets the answers
// for all its 512 colours at once, so a query is two table reads. For the
// answers, the cell's candidates come first: an entry can be the nearest for
// some colour inside a box only if its least distance to the box is no
// larger than the greatest distance of the best-placed entry (the least, over
// all entries, of the greatest distance to the box): whatever the colour,
// that entry is at most that far. The test is made for the region of
// 4 x 4 x 4 cells around the cell first (once per region), then for the cell
// among the region's candidates, which hold all of the cell's. Of entries of
// one colour only the last takes part, as only it can win. The candidate
// nearest the cell's centre then drops every other that it beats at every
// colour of the cell (the difference of two squared distances is linear, so
// the worst case is a corner). Left alone, it is the cell's one answer;
// otherwise each of the cell's colours takes the nearest of the candidates,
// ties to the highest index, so every answer is exactly the brute-force one.
// A cell whose 512 answers are all one entry (most cells: the colours an
// entry wins span much more than a cell) keeps just that entry, so a picture
// reads few answers, close together in memory. Cells are built only when
// asked for, since a picture touches only part of the 32,768. A photo gives
// a thousand or two cells of 512 answers; past kMostAnswerCells (a picture of
// noise, which touches every cell a few times each) a cell keeps its list
// of candidates instead, and a query scans it.
#pragma once

#include <cstdint>
#include <vector>

#include "trakpic/picture.h"

// Where a cell's answers are: the answer for the colour at offset
// within = (red % 8) * 64 + (green % 8) * 8 + blue % 8 inside the cell is
// answers[first + (within & mask)]. mask is 511 for a cell of 512 answers
// and 0 for a cell of one answer for all; a cell that keeps its candidates
// has them at lists[first] (their count - 1, then the indices).
struct NearestCell {
  uint32_t first = 0;
  uint32_t mask = 0;
};

// A region of 4 x 4 x 4 cells: the entries that can be the nearest somewhere
// in it, which hold the candidates of each of its cells, and per channel,
// cell position along it (0..3) and candidate the least and the greatest
// squared distance along that channel to the cell's levels, so a cell's
// bounds are three sums per candidate.
struct NearestRegion {
  std::vector<uint8_t> candidates;  // in rising order; none: not found yet
  std::vector<int32_t> least;       // [3][4][candidates]
  std::vector<int32_t> greatest;    // [3][4][candidates]
};

// The masks of a cell that keeps its candidates and of one not built yet,
// both above any mask of answers.
constexpr uint32_t kCellListed = 0xfffffffe;
constexpr uint32_t kCellNotBuilt = 0xffffffff;
constexpr int kMostAnswerCells = 4096;  // cells of 512 answers: 2 MB

struct NearestColourTable {
  Palette palette;
  std::vector<NearestCell> cells;  // 32,768, red cell * 1024 + green cell * 32 + blue cell
  // Entries 0..255 in order (the answer of every one-answer cell), then 512
  // answers for each other cell built so far.
  std::vector<uint8_t> answers;
  std::vector<uint8_t> lists;  // of the cells that keep their candidates
  // The entries whose colour no later entry has, in rising order: of equal
  // entries only the last can be the answer.
  std::vector<uint8_t> lastOfEachColour;
  std::vector<NearestRegion> regions;  // 512: red region * 64 + green region * 8 + blue region
};

NearestColourTable MakeNearestColourTable(const Palette& palette);

// Builds the cell on first use; answers from a cell's list of candidates.
uint8_t NearestColourSlowly(NearestColourTable* table, int red, int green, int blue);

inline int CellOf(int red, int green, int blue) {
  return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

inline uint32_t WithinCell(int red, int green, int blue) {
  return ((red & 7) << 6) | ((green & 7) << 3) | (blue & 7);
}

// The nearest entry for a colour with channels 0..255.
inline uint8_t NearestColour(NearestColourTable* table, int red, int green, int blue) {
  const NearestCell& found = table->cells[CellOf(red, green, blue)];
  if (found.mask >= kCellListed) return NearestColourSlowly(table, red, green, blue);
  return table->answers[found.first + (WithinCell(red, green, blue) & found.mask)];
}
