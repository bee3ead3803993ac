// The text reader of the tests: it must accept exactly the text shown and
// refuse a wrong letter, a wrong colour, a stray pixel, a shifted place.
#include "tests/harness/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/screen.h"
#include "tests/harness/live_shot.h"

namespace {

// The glyphs of "T", "A" and "?" as the console font draws them, row by row.
const std::vector<std::string> kGlyphT = {
    ".######.", ".######.", ".#.##.#.", "...##...", "...##...", "...##...", "..####..", "........"};
const std::vector<std::string> kGlyphA = {
    "..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........"};

ScreenShot BlankShot(int width, int height, int colour) {
  ScreenShot shot;
  shot.width = width;
  shot.height = height;
  shot.indices.assign(static_cast<std::size_t>(width) * height, static_cast<uint8_t>(colour));
  shot.palette.assign(768, 0);
  return shot;
}

void Paint(ScreenShot& shot, int x, int y, const std::vector<std::string>& art, int colour) {
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (art[row][column] == '#') shot.indices[(y + row) * shot.width + x + column] = static_cast<uint8_t>(colour);
}

// "TA" at (10, 5) in colour 250 over a background of colour 7.
ScreenShot ShotWithTA() {
  ScreenShot shot = BlankShot(64, 24, 7);
  Paint(shot, 10, 5, kGlyphT, 250);
  Paint(shot, 18, 5, kGlyphA, 250);
  return shot;
}

TEST(TextShownAt, AcceptsTheTextAtItsPlaceInItsColour) {
  const ScreenShot shot = ShotWithTA();
  EXPECT_TRUE(TextShownAt(shot, 10, 5, "TA", 250));
  EXPECT_TRUE(TextShownAt(shot, 10, 5, "T", 250));
  EXPECT_TRUE(TextShownAt(shot, 18, 5, "A", 250));
  EXPECT_TRUE(TextShownAt(shot, 2, 5, " TA ", 250)) << "blanks around it hold no pixel of the colour";
  EXPECT_TRUE(TextShownAt(shot, 10, 5, "", 250)) << "nothing to show is always shown";
}

TEST(TextShownAt, RefusesWhatDiffersFromTheText) {
  const ScreenShot shot = ShotWithTA();
  struct Case {
    int x, y;
    std::string text;
    int colour;
    const char* what;
  };
  const Case cases[] = {
      {10, 5, "TB", 250, "a wrong letter"},
      {10, 5, "AT", 250, "the letters swapped"},
      {10, 5, "TA", 251, "another colour"},
      {11, 5, "TA", 250, "one pixel to the right"},
      {10, 4, "TA", 250, "one pixel up"},
      {10, 5, "T?", 250, "a question mark is a glyph like any other"},
      {60, 5, "T", 250, "a cell running off the shot"},
      {-2, 5, "T", 250, "a cell starting off the shot"},
  };
  for (const Case& c : cases) EXPECT_FALSE(TextShownAt(shot, c.x, c.y, c.text, c.colour)) << c.what;
}

TEST(TextShownAt, AStrayPixelOrAMissingOneFails) {
  ScreenShot extra = ShotWithTA();
  extra.indices[5 * extra.width + 10] = 250;  // the T's top-left corner, unset in the glyph
  EXPECT_FALSE(TextShownAt(extra, 10, 5, "TA", 250));
  ScreenShot missing = ShotWithTA();
  missing.indices[(5 + 3) * missing.width + 18 + 6] = 7;  // a pixel of the A's bar
  EXPECT_FALSE(TextShownAt(missing, 10, 5, "TA", 250));
  ScreenShot blankTaken = ShotWithTA();
  blankTaken.indices[(5 + 7) * blankTaken.width + 30] = 250;  // in the cell after "TA"
  EXPECT_TRUE(TextShownAt(blankTaken, 10, 5, "TA", 250));
  EXPECT_FALSE(TextShownAt(blankTaken, 10, 5, "TA ", 250)) << "a blank holds no pixel of the colour";
}

TEST(ReadTextAt, ReadsTheLettersAndMarksCellsThatAreNoGlyph) {
  ScreenShot shot = ShotWithTA();
  EXPECT_EQ(ReadTextAt(shot, 10, 5, 2, 250), "TA");
  EXPECT_EQ(ReadTextAt(shot, 2, 5, 4, 250), " TA ");
  EXPECT_EQ(ReadTextAt(shot, 11, 5, 1, 250), "?") << "half a T and half an A is no glyph";
  EXPECT_EQ(ReadTextAt(shot, 10, 5, 2, 7), "??") << "the background around a glyph is no glyph";
  EXPECT_EQ(ReadTextAt(shot, 50, 5, 3, 250), " ??") << "cells off the shot";
}

TEST(FindText, FindsEveryPlaceAndOnlyThose) {
  ScreenShot shot = BlankShot(64, 24, 0);
  Paint(shot, 3, 2, kGlyphA, 58);
  Paint(shot, 40, 14, kGlyphA, 58);
  Paint(shot, 20, 14, kGlyphA, 59);
  EXPECT_EQ(FindText(shot, "A", 58), (std::vector<std::pair<int, int>>{{3, 2}, {40, 14}}));
  EXPECT_EQ(FindText(shot, "A", 59), (std::vector<std::pair<int, int>>{{20, 14}}));
  EXPECT_TRUE(FindText(shot, "T", 58).empty());
}

TEST(DescribeTextAt, SaysWhatStandsThereAndWhereTheTextIs) {
  ScreenShot shot = ShotWithTA();
  EXPECT_EQ(DescribeTextAt(shot, 10, 5, "TB", 250),
            "expected \"TB\" at (10, 5) in colour 250; there it reads \"TA\"; it is nowhere on the screen in that colour");
  EXPECT_EQ(DescribeTextAt(shot, 18, 5, "TA", 250),
            "expected \"TA\" at (18, 5) in colour 250; there it reads \"A \"; it stands at (10, 5)");
}

// The reader and the 8 x 8 text of the drawing layer agree on every code:
// what OutTextXY draws is read back as the same code, or as a code whose
// glyph looks the same.
TEST(ReadTextAt, ReadsBackWhatTheDrawingLayerWrites) {
  std::string whyNot;
  ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  SetTextStyle(Font::Default, kHorizontal, 1);
  SetColor(253);
  OutTextXY(100, 40, "Vyber si subor");
  OutTextXY(3, 700, "abc XYZ 0.37 KB -->");
  ScreenShot shot = ShotOfScreen();
  CloseScreen();
  EXPECT_TRUE(TextShownAt(shot, 100, 40, "Vyber si subor", 253)) << DescribeTextAt(shot, 100, 40, "Vyber si subor", 253);
  EXPECT_EQ(ReadTextAt(shot, 3, 700, 19, 253), "abc XYZ 0.37 KB -->");
  EXPECT_FALSE(TextShownAt(shot, 100, 40, "Vyber si suboR", 253));
}

}  // namespace
