// The fast nearest-colour search against brute force: it must give exactly
// the entry with the least squared RGB distance, and of equally near entries
// the highest index, for every colour asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "tests/picture_maker/fixtures.h"
#include "trakpic/nearest_colour.h"

namespace {

int BruteForceNearest(const Palette& palette, int r, int g, int b) {
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < 256; ++i) {
    int dr = r - palette.rgb[i][0], dg = g - palette.rgb[i][1], db = b - palette.rgb[i][2];
    int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance || (distance == bestDistance && i > best)) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

Palette LoadPalette(const std::string& path) {
  ShownPalette shown = LoadShownPalette(path);
  Palette palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette.rgb[i][c] = static_cast<uint8_t>(shown[i][c]);
  return palette;
}

Palette ProgramPalette() { return LoadPalette(PalettePath()); }
Palette PlayerPalette() { return LoadPalette(std::string(TRAK_PROGRAM_DIR) + "/TRAKPL.PAL"); }

// The program palette with every odd entry a copy of the one before it: each
// colour twice, the higher index to win.
Palette PairedPalette() {
  Palette palette = ProgramPalette();
  for (int i = 1; i < 256; i += 2) palette.rgb[i] = palette.rgb[i - 1];
  return palette;
}

// One colour in every entry: entry 255 everywhere.
Palette OneColourPalette() {
  Palette palette;
  for (auto& entry : palette.rgb) entry = {100, 150, 200};
  return palette;
}

// Two colours, each in half the entries, placed so that many colours lie
// exactly as far from both.
Palette TwoColourPalette() {
  Palette palette;
  const std::array<uint8_t, 3> kColours[2] = {{10, 20, 30}, {200, 120, 60}};
  for (int i = 0; i < 256; ++i) palette.rgb[i] = kColours[i >= 128];
  return palette;
}

Palette RandomPalette(uint32_t seed) {
  std::mt19937 random(seed);
  Palette palette;
  for (auto& entry : palette.rgb)
    for (auto& value : entry) value = static_cast<uint8_t>(random() & 0xff);
  return palette;
}

// Few distinct colours, each many times, on a coarse lattice: many exact
// ties, both between copies and between different colours equally far away.
Palette TiedPalette() {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    int k = (i * 7) % 27;
    palette.rgb[i] = {static_cast<uint8_t>((k % 3) * 100), static_cast<uint8_t>((k / 3 % 3) * 100),
                      static_cast<uint8_t>((k / 9) * 100)};
  }
  return palette;
}

// All entries crowded into one small corner, so far colours have long lists.
Palette CrowdedPalette() {
  std::mt19937 random(7);
  Palette palette;
  for (auto& entry : palette.rgb)
    for (auto& value : entry) value = static_cast<uint8_t>(random() % 24);
  return palette;
}

struct PaletteCase {
  const char* name;
  Palette (*make)();
};

Palette RandomPaletteA() { return RandomPalette(1); }
Palette RandomPaletteB() { return RandomPalette(2024); }

const PaletteCase kPalettes[] = {
    {"program", ProgramPalette}, {"player", PlayerPalette},   {"randomA", RandomPaletteA},
    {"randomB", RandomPaletteB}, {"tied", TiedPalette},       {"crowded", CrowdedPalette},
    {"paired", PairedPalette},   {"oneColour", OneColourPalette}, {"twoColours", TwoColourPalette},
};

void PrintTo(const PaletteCase& palette, std::ostream* out) { *out << palette.name; }

class NearestColourTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(NearestColourTest, EqualsBruteForceOnRandomColours) {
  Palette palette = GetParam().make();
  NearestColourTable table = MakeNearestColourTable(palette);
  std::mt19937 random(99);
  for (int n = 0; n < 200000; ++n) {
    int r = random() & 0xff, g = random() & 0xff, b = random() & 0xff;
    ASSERT_EQ(NearestColour(&table, r, g, b), BruteForceNearest(palette, r, g, b)) << r << "," << g << "," << b;
  }
}

// Every colour whose channels are all multiples of 3: every cell of the
// search, at every offset inside one across the cells (3 and 8 share no
// factor), 636,056 colours.
TEST_P(NearestColourTest, EqualsBruteForceOnEveryColourOfAStepThreeLattice) {
  Palette palette = GetParam().make();
  NearestColourTable table = MakeNearestColourTable(palette);
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 3)
      for (int b = 0; b < 256; b += 3)
        ASSERT_EQ(NearestColour(&table, r, g, b), BruteForceNearest(palette, r, g, b)) << r << "," << g << "," << b;
}

TEST_P(NearestColourTest, EqualsBruteForceOnEveryEntryAndItsNeighbours) {
  Palette palette = GetParam().make();
  NearestColourTable table = MakeNearestColourTable(palette);
  for (int i = 0; i < 256; ++i) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dg = -1; dg <= 1; ++dg)
        for (int db = -1; db <= 1; ++db) {
          int r = std::clamp(palette.rgb[i][0] + dr, 0, 255);
          int g = std::clamp(palette.rgb[i][1] + dg, 0, 255);
          int b = std::clamp(palette.rgb[i][2] + db, 0, 255);
          ASSERT_EQ(NearestColour(&table, r, g, b), BruteForceNearest(palette, r, g, b))
              << "entry " << i << " moved by " << dr << "," << dg << "," << db;
        }
    // An entry's own colour is found at distance zero.
    int found = NearestColour(&table, palette.rgb[i][0], palette.rgb[i][1], palette.rgb[i][2]);
    EXPECT_EQ(palette.rgb[found], palette.rgb[i]);
  }
}

TEST_P(NearestColourTest, EqualsBruteForceOnCellCornersAndALattice) {
  Palette palette = GetParam().make();
  NearestColourTable table = MakeNearestColourTable(palette);
  // Every level at the edges of the search's cells (multiples of 8 and one
  // below), and a lattice through the whole cube.
  std::vector<int> levels;
  for (int v = 0; v < 256; v += 8) {
    levels.push_back(v);
    if (v > 0) levels.push_back(v - 1);
  }
  levels.push_back(255);
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) ASSERT_EQ(NearestColour(&table, r, g, b), BruteForceNearest(palette, r, g, b));
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 5) ASSERT_EQ(NearestColour(&table, r, g, b), BruteForceNearest(palette, r, g, b));
}

INSTANTIATE_TEST_SUITE_P(Palettes, NearestColourTest, ::testing::ValuesIn(kPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

// The program palette holds black twice (index 0 and the cube's black); a
// picture must never get index 0, which the editor's picture probe reads as
// "nothing was painted".
TEST(NearestColourProgramPalette, BlackIsNotIndexZero) {
  Palette palette = ProgramPalette();
  NearestColourTable table = MakeNearestColourTable(palette);
  int black = NearestColour(&table, 0, 0, 0);
  EXPECT_NE(black, 0);
  EXPECT_EQ(palette.rgb[black], (std::array<uint8_t, 3>{0, 0, 0}));
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; g += 3)
      for (int b = 0; b < 256; b += 3) ASSERT_NE(NearestColour(&table, r, g, b), 0);
}

}  // namespace
