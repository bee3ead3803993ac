// The drawing routines both programs share, on the shared screen: the title
// line, a stored note, the ring and the rulers. Expected places are literal
// screen positions; what a text looks like there comes from the 8 x 8 font.
#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_font.h"
#include "support/shared/note.h"
#include "support/shared/ring_and_rulers.h"
#include "support/shared/title_line.h"
#include "tests/platform_draw/draw_fixture.h"

namespace {

// The pixels the 8 x 8 font sets for text with its top-left corner at (x, y).
PixelSet GlyphPixels(int x, int y, const std::string& text) {
  // Character i starts 8 x i pixels to the right. The cast keeps a byte above 127 from turning
  // into a negative code where char is signed.
  PixelSet pixels;
  for (std::size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (BitmapGlyphPixel(static_cast<uint8_t>(text[i]), column, row))
          pixels.insert({x + 8 * static_cast<int>(i) + column, y + row});
  return pixels;
}

// The first set is taken by value, so the caller's own set stays as it was; the same holds for
// Minus.
PixelSet Union(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

PixelSet Minus(PixelSet a, const PixelSet& b) {
  for (const Pixel& p : b) a.erase(p);
  return a;
}

// The whole screen is searched, so comparing the result with an expected set also catches a stray
// pixel far from the drawing.
PixelSet PixelsOfColour(int colour) {
  PixelSet pixels;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (At(x, y) == colour) pixels.insert({x, y});
  return pixels;
}

PixelSet HorizontalLine(int x1, int x2, int y) {
  PixelSet pixels;
  for (int x = x1; x <= x2; ++x) pixels.insert({x, y});
  return pixels;
}

PixelSet VerticalLine(int x, int y1, int y2) {
  PixelSet pixels;
  for (int y = y1; y <= y2; ++y) pixels.insert({x, y});
  return pixels;
}

void FillScreen(int colour) {
  SetFillStyle(colour);
  Bar(0, 0, kMaxX, kMaxY);
}

using SharedDrawingTest = DrawTest;

TEST_F(SharedDrawingTest, TitleLineCentresTheTitleOverItsShadowAndWritesTheHelpKey) {
  struct Case {
    std::string title;
    int left;  // (1023 - 8 x length) div 2
  };
  // The first title has 32 characters: (1023 - 256) div 2 = 383. The second has 33: (1023 - 264)
  // div 2 = 379, the half dropped.
  const Case cases[] = {{"TRAKO 0.1 beta testovacia verzia", 383}, {"TRAKPL 0.1 beta testovacia verzia", 379}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ClearDevice();
    TitleLine(c.title);
    PixelSet title = GlyphPixels(c.left, 740, c.title);
    EXPECT_EQ(PixelsOfColour(254), title);
    // The shadow stands one row lower in the same columns and is seen only where no title pixel
    // covers it.
    EXPECT_EQ(PixelsOfColour(47), Minus(GlyphPixels(c.left, 741, c.title), title));
    // The help text is written twice in one colour, the second time a pixel right and down, so the
    // two sets are joined and nothing is taken away.
    PixelSet help = Union(GlyphPixels(20, 745, "F1 - Help"), GlyphPixels(21, 746, "F1 - Help"));
    EXPECT_EQ(PixelsOfColour(233), help);
    // The three colours cannot share a pixel, so the sizes add up to all that is painted only if
    // no other colour was used.
    EXPECT_EQ(Painted().size(), PixelsOfColour(254).size() + PixelsOfColour(47).size() + help.size());
  }
}

TEST_F(SharedDrawingTest, NoteCharactersStandOneCellRightWithAShadowAndLinesNinePixelsApart) {
  struct Case {
    std::string name;
    std::string text;
    PixelSet letters;  // in the note's colour
    PixelSet shadow;   // in colour 0, before the letters are drawn over it
  };
  // A note at (100, 200) has its first letter at x 108. Each '\r' goes back to x 108 and 9 rows
  // down, so after two of them X stands at y 200 + 18 = 218.
  const Case cases[] = {
      {"two letters", "AB", Union(GlyphPixels(108, 200, "A"), GlyphPixels(116, 200, "B")),
       Union(GlyphPixels(109, 201, "A"), GlyphPixels(117, 201, "B"))},
      {"two lines", "A\rBC",
       Union(GlyphPixels(108, 200, "A"), Union(GlyphPixels(108, 209, "B"), GlyphPixels(116, 209, "C"))),
       Union(GlyphPixels(109, 201, "A"), Union(GlyphPixels(109, 210, "B"), GlyphPixels(117, 210, "C")))},
      {"a closing line break draws nothing more", "Ab\r",
       Union(GlyphPixels(108, 200, "A"), GlyphPixels(116, 200, "b")),
       Union(GlyphPixels(109, 201, "A"), GlyphPixels(117, 201, "b"))},
      {"empty lines first", "\r\rX", GlyphPixels(108, 218, "X"), GlyphPixels(109, 219, "X")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ground is not black, or the shadow in colour 0 could not be told from it.
    FillScreen(7);
    DrawNote(100, 200, 55, c.text);
    EXPECT_EQ(PixelsOfColour(55), c.letters);
    // The shadow of A reaches x 116, the first column of B's cell; where both have a pixel there,
    // the letter must win.
    EXPECT_EQ(PixelsOfColour(0), Minus(c.shadow, c.letters));
  }
}

TEST_F(SharedDrawingTest, EmptyNoteDrawsNothing) {
  FillScreen(7);
  DrawNote(100, 200, 55, "");
  // A pixel is one byte, so this count means that the entire screen still has colour 7.
  EXPECT_EQ(PixelsOfColour(7).size(), static_cast<std::size_t>(kScreenBytes));
}

TEST_F(SharedDrawingTest, RingLiesBetweenTwoBlackRingsAndLeavesItsCentre) {
  FillScreen(7);
  DrawRing(300, 300, 224);
  // The coloured ring has radius 13. The point (309, 309) is 9 off both ways, about 12.7 from the
  // centre, so it belongs to the ring too.
  for (Pixel p : {Pixel{313, 300}, Pixel{287, 300}, Pixel{300, 313}, Pixel{300, 287}, Pixel{309, 309}})
    EXPECT_EQ(At(p.first, p.second), 224) << p.first << "," << p.second;
  // These points are 14 and 12 pixels from the centre: the black rings just outside and just
  // inside the coloured one.
  for (Pixel p : {Pixel{314, 300}, Pixel{312, 300}, Pixel{300, 286}, Pixel{300, 288}})
    EXPECT_EQ(At(p.first, p.second), 0) << p.first << "," << p.second;
  EXPECT_EQ(At(300, 300), 7);
  EXPECT_EQ(At(301, 300), 7);
  // Everything it paints lies inside the 31 x 31 box saved under a cursor.
  Box painted = BoundsOf(Minus(Union(PixelsOfColour(224), PixelsOfColour(0)), {}));
  // The outer black ring sets the bounds: 300 - 14 = 286 and 300 + 14 = 314.
  EXPECT_EQ(painted.left, 286);
  EXPECT_EQ(painted.top, 286);
  EXPECT_EQ(painted.right, 314);
  EXPECT_EQ(painted.bottom, 314);
}

TEST_F(SharedDrawingTest, RingLeavesTheDottedLineStyleForTheCursorCross) {
  DrawRing(300, 300, 224);
  SetColor(9);
  // No line style is set here, so the line shows the one DrawRing left behind: 5 of its 10 pixels
  // are drawn, where a solid line would give 10.
  Line(0, 100, 9, 100);
  EXPECT_EQ(PixelsOfColour(9).size(), 5u);
}

TEST_F(SharedDrawingTest, RulersMoveFromThePreviousPointToTheNewOne) {
  struct Case {
    std::string name;
    int x, y;
    std::string yDigits;  // right-aligned in 3, one under the other
    std::string xText;
  };
  const Case cases[] = {
      {"three digits", 517, 244, "244", " 517"},
      {"two digits", 22, 50, " 50", " 22"},
      {"the origin", 0, 0, "  0", " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDevice();
    // This call only puts the rulers of (511, 383) on the screen; the next one, given that point
    // as the previous one, has to take them away.
    DrawRulers(600, 600, 511, 383, 250, 767);
    DrawRulers(511, 383, c.x, c.y, 250, 767);
    PixelSet expected = HorizontalLine(0, 10, c.y);
    // The digits start 5 rows below the tick and go down 9 rows at a time: for y 244 they stand at
    // 249, 258 and 267.
    expected = Union(expected, GlyphPixels(0, c.y + 5, c.yDigits.substr(0, 1)));
    expected = Union(expected, GlyphPixels(0, c.y + 14, c.yDigits.substr(1, 1)));
    expected = Union(expected, GlyphPixels(0, c.y + 23, c.yDigits.substr(2, 1)));
    expected = Union(expected, VerticalLine(c.x, 757, 767));
    // The text begins with a space, which leaves the tick's column free: at x 517 the first digit
    // starts at 525.
    expected = Union(expected, GlyphPixels(c.x, 757, c.xText));
    EXPECT_EQ(PixelsOfColour(250), expected);
    // The check before this sees colour 250 alone; this one also finds anything left in another
    // colour.
    EXPECT_EQ(Painted(), expected) << "the rulers of (511, 383) are gone";
  }
}

}  // namespace
