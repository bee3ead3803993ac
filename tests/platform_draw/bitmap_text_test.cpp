// Text in the 8 x 8 bitmap font: placement, size, colour, clipping and the
// glyphs the programs rely on.
#include <vector>

#include "tests/platform_draw/draw_fixture.h"

namespace {

class BitmapTextTest : public DrawTest {
 protected:
  // The 8 x 8 cells of one character drawn at (100, 100): true where set.
  static std::vector<std::string> GlyphArt(uint8_t code) {
    ClearDevice();
    SetColor(15);
    OutTextXY(100, 100, std::string(1, static_cast<char>(code)));
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
      std::string row;
      for (int x = 0; x < 8; ++x) row += At(100 + x, 100 + y) ? '#' : '.';
      rows.push_back(row);
    }
    ClearDevice();
    return rows;
  }

  static std::string Reversed(std::string row) { return std::string(row.rbegin(), row.rend()); }
};

TEST_F(BitmapTextTest, TextIsPlacedByItsTopLeftCornerOneCellPerCharacter) {
  OutTextXY(200, 300, "HELLO");
  Box bounds = BoundsOf(Painted());
  EXPECT_GE(bounds.left, 200);
  EXPECT_GE(bounds.top, 300);
  EXPECT_LE(bounds.right, 200 + 5 * 8 - 1);
  EXPECT_LE(bounds.bottom, 300 + 8 - 1);
  // H has its left stem in the first column and the first row.
  EXPECT_NE(At(200, 300), 0);
  // Each character sits in its own cell: the second cell holds an E.
  PixelSet second = PaintedBy([] { OutTextXY(208, 300, "E"); });
  PixelSet whole = PaintedBy([] { OutTextXY(200, 300, "HE"); });
  for (Pixel p : second) EXPECT_TRUE(whole.count(p));
}

TEST_F(BitmapTextTest, TextWidthAndHeightGrowWithTheSize) {
  for (int size : {1, 2, 3, 10}) {
    SCOPED_TRACE(size);
    SetTextStyle(Font::Default, kHorizontal, size);
    EXPECT_EQ(TextWidth("abc"), 24 * size);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextHeight("abc"), 8 * size);
  }
  // Sizes beyond 1..10 are held to that range.
  SetTextStyle(Font::Default, kHorizontal, 0);
  EXPECT_EQ(TextWidth("a"), 8);
  SetTextStyle(Font::Default, kHorizontal, 12);
  EXPECT_EQ(TextWidth("a"), 80);
}

TEST_F(BitmapTextTest, BiggerSizesDrawEveryFontPixelAsASquareBlock) {
  std::vector<std::string> art = GlyphArt('A');
  for (int size : {2, 3}) {
    SCOPED_TRACE(size);
    SetTextStyle(Font::Default, kHorizontal, size);
    OutTextXY(50, 60, "A");
    for (int y = 0; y < 8 * size; ++y)
      for (int x = 0; x < 8 * size; ++x)
        ASSERT_EQ(At(50 + x, 60 + y) != 0, art[y / size][x / size] == '#') << x << "," << y;
    ClearDevice();
  }
}

TEST_F(BitmapTextTest, GlyphPixelsTakeTheColourAndTheRestIsUntouched) {
  SetFillStyle(5);
  Bar(0, 0, 100, 30);
  SetColor(9);
  OutTextXY(10, 10, "W\xDB");
  int glyphPixels = 0;
  for (int y = 0; y <= 30; ++y)
    for (int x = 0; x <= 100; ++x) {
      uint8_t value = At(x, y);
      EXPECT_TRUE(value == 5 || value == 9) << x << "," << y;
      if (value == 9) ++glyphPixels;
    }
  EXPECT_GT(glyphPixels, 64);
  EXPECT_EQ(At(9, 10), 5);
}

TEST_F(BitmapTextTest, Glyph219IsASolidBlock) {
  for (const std::string& row : GlyphArt(219)) EXPECT_EQ(row, "########");
  SetTextStyle(Font::Default, kHorizontal, 2);
  OutTextXY(10, 20, "\xDB");
  PixelSet block = Painted();
  EXPECT_EQ(block, PaintedBy([] { Bar(10, 20, 25, 35); }));
}

// The left arrow: a horizontal shaft with the head at its left end.
TEST_F(BitmapTextTest, Glyph27IsALeftArrow) {
  std::vector<std::string> art = GlyphArt(27);
  int shaft = -1;
  for (int y = 0; y < 8; ++y)
    if (art[y].substr(0, 7) == "#######") shaft = y;
  ASSERT_GE(shaft, 1) << "a shaft across the cell";
  ASSERT_LE(shaft, 6);
  for (int y = 0; y < 8; ++y) {
    SCOPED_TRACE(art[y]);
    if (y == shaft) continue;
    // Off the shaft only the head is set, in the left half, and it is widest
    // next to the shaft.
    EXPECT_EQ(art[y].find('#', 4), std::string::npos);
  }
  EXPECT_NE(art[shaft - 1].find('#'), std::string::npos);
  EXPECT_NE(art[shaft + 1].find('#'), std::string::npos);
  EXPECT_EQ(art[shaft - 1], art[shaft + 1]) << "the head is symmetric";
  EXPECT_EQ(art[shaft][0], '#') << "the point at the far left";
  EXPECT_EQ(art[shaft - 1][0], '.');
}

// The eighth note: a round head at the bottom left, a stem up from it and a
// flag at the top to the right; the bottom right stays clear.
TEST_F(BitmapTextTest, Glyph13IsANote) {
  std::vector<std::string> art = GlyphArt(13);
  auto set = [&](int x, int y) { return art[y][x] == '#'; };
  int head = 0;
  for (int y = 5; y < 8; ++y)
    for (int x = 0; x < 3; ++x) head += set(x, y);
  EXPECT_GE(head, 5) << "the note head";
  bool stem = false;
  for (int x = 2; x <= 4; ++x) {
    bool column = true;
    for (int y = 0; y <= 5; ++y) column = column && set(x, y);
    stem = stem || column;
  }
  EXPECT_TRUE(stem) << "a stem from the head up to the top";
  int flag = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 5; x < 8; ++x) flag += set(x, y);
  EXPECT_GE(flag, 3) << "the flag";
  for (int y = 5; y < 8; ++y)
    for (int x = 5; x < 8; ++x) EXPECT_FALSE(set(x, y)) << x << "," << y;
}

TEST_F(BitmapTextTest, EveryCodeButTheBlanksHasAGlyph) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    int pixels = 0;
    for (const std::string& row : GlyphArt(static_cast<uint8_t>(code)))
      for (char c : row) pixels += c == '#';
    if (code == 0 || code == 32 || code == 255)
      EXPECT_EQ(pixels, 0);
    else
      EXPECT_GT(pixels, 0);
  }
}

TEST_F(BitmapTextTest, TheSolidTrianglesAreNotTheArrows) {
  std::vector<std::string> right = GlyphArt(16), left = GlyphArt(17), up = GlyphArt(30), down = GlyphArt(31);
  EXPECT_NE(right, GlyphArt(26));
  EXPECT_NE(left, GlyphArt(27));
  EXPECT_NE(up, GlyphArt(24));
  EXPECT_NE(down, GlyphArt(25));
  for (int y = 0; y < 8; ++y) {
    // Mirror images of each other within the seven columns they use.
    EXPECT_EQ(Reversed(right[y].substr(0, 7)) + ".", left[y]);
  }
  for (int y = 1; y < 7; ++y) EXPECT_EQ(up[y], down[7 - y]);
}

// The console font pictures other characters for most Greek letters; each
// must look unlike the character it was confused with.
TEST_F(BitmapTextTest, GreekLettersAreNotOtherCharacters) {
  struct Pair {
    int code, unlike;
  };
  for (Pair p : std::vector<Pair>{{224, 225}, {226, 195}, {227, 240}, {228, 211}, {229, 243}, {231, 244},
                                  {234, 217}, {235, 228}, {237, 246}, {238, 229}}) {
    SCOPED_TRACE(std::to_string(p.code) + " unlike " + std::to_string(p.unlike));
    EXPECT_NE(GlyphArt(static_cast<uint8_t>(p.code)), GlyphArt(static_cast<uint8_t>(p.unlike)));
  }
}

TEST_F(BitmapTextTest, TextRunningOffEachEdgeKeepsItsVisiblePart) {
  const std::string text = "Ab\xDB";
  for (int size : {1, 3}) {
    SetTextStyle(Font::Default, kHorizontal, size);
    PixelSet reference = PaintedBy([&] { OutTextXY(100, 100, text); });
    for (auto [x, y] : std::vector<Pixel>{{-5 * size, 300}, {1024 - 20 * size, 300}, {300, -3 * size},
                                          {300, 768 - 5 * size}, {-30 * size, 300}}) {
      SCOPED_TRACE(std::to_string(size) + ": " + std::to_string(x) + "," + std::to_string(y));
      PixelSet drawn = PaintedBy([&] { OutTextXY(x, y, text); });
      EXPECT_EQ(drawn, OnScreenOnly(Shifted(reference, x - 100, y - 100)));
    }
  }
}

}  // namespace
