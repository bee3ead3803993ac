// Text in the four stroke fonts: measured size agrees with what is drawn,
// sizes grow, the title screens fit, registration and graph results.
#include <vector>

#include "tests/platform_draw/draw_fixture.h"

namespace {

struct NamedFont {
  const char* name;
  Font font;
  int number;
};

const std::vector<NamedFont> kStrokeFonts = {
    {"Triplex", Font::Triplex, 1},
    {"Small", Font::Small, 2},
    {"SansSerif", Font::SansSerif, 3},
    {"Gothic", Font::Gothic, 4},
};

// Capitals, ascenders and descenders, digits and a space.
const std::string kSample = "Hkb gjpq 0.1";

class StrokeTextTest : public DrawTest {
 protected:
  // CentreText of the programs: centred by TextWidth, top at y.
  static PixelSet CentredTitle(Font font, int size, int y, const std::string& text) {
    SetTextStyle(font, kHorizontal, size);
    return PaintedBy([&] { OutTextXY((GetMaxX() - TextWidth(text)) / 2, y, text); });
  }
};

TEST_F(StrokeTextTest, DrawnTextLiesWithinTextWidthAndTextHeightAndFillsThem) {
  for (const NamedFont& f : kStrokeFonts) {
    for (int size : {1, 2, 4, 7, 10}) {
      SCOPED_TRACE(std::string(f.name) + " size " + std::to_string(size));
      SetTextStyle(f.font, kHorizontal, size);
      const int x = 20, y = 100;
      int width = TextWidth(kSample);
      int height = TextHeight(kSample);
      Box drawn = BoundsOf(PaintedBy([&] { OutTextXY(x, y, kSample); }));
      ASSERT_FALSE(drawn.empty());
      EXPECT_GE(drawn.left, x);
      EXPECT_LE(drawn.right, x + width - 1);
      EXPECT_GE(drawn.top, y);
      EXPECT_LE(drawn.bottom, y + height - 1);
      // Only the side bearings of the first and last glyph stay empty, and
      // the text reaches from its capital line down to its descenders.
      EXPECT_GE(drawn.width(), width * 85 / 100 - 2);
      EXPECT_GE(drawn.height(), height * 80 / 100 - 2);
      EXPECT_LE(drawn.top - y, height / 10 + 1);
    }
  }
}

TEST_F(StrokeTextTest, TextGrowsWithTheSize) {
  for (const NamedFont& f : kStrokeFonts) {
    SCOPED_TRACE(f.name);
    int previousWidth = 0, previousHeight = 0, previousDrawn = 0;
    for (int size = 1; size <= 10; ++size) {
      SetTextStyle(f.font, kHorizontal, size);
      EXPECT_GT(TextWidth(kSample), previousWidth) << size;
      EXPECT_GT(TextHeight(kSample), previousHeight) << size;
      int drawn = BoundsOf(PaintedBy([&] { OutTextXY(0, 0, kSample); })).width();
      EXPECT_GT(drawn, previousDrawn) << size;
      previousWidth = TextWidth(kSample);
      previousHeight = TextHeight(kSample);
      previousDrawn = drawn;
    }
  }
}

TEST_F(StrokeTextTest, StrokesAreSolidThinLinesInTheCurrentColour) {
  SetColor(58);
  SetTextStyle(Font::SansSerif, kHorizontal, 5);
  PixelSet solid = PaintedBy([] { OutTextXY(30, 40, "Editor"); });
  SetLineStyle(LineStyle::Dotted, kThickWidth);
  OutTextXY(30, 40, "Editor");
  EXPECT_EQ(Painted(), solid);
  for (auto [x, y] : solid) EXPECT_EQ(At(x, y), 58);
}

// The scale of the sizes the title screens use: at the largest sizes a short
// title line spans most of the screen and a long one still fits inside it,
// one under the other. (The titles themselves are tested through the
// programs.)
TEST_F(StrokeTextTest, LargeSizesSetATitleLineAcrossMostOfTheScreen) {
  struct Case {
    Font font;
    int size;
    std::string text;
    int minWidth, maxWidth, maxHeight;
  };
  const Case cases[] = {
      {Font::SansSerif, 10, "Trakov Trakov", 700, 900, 130},
      {Font::SansSerif, 9, "Trakovy Trakovy", 700, 1000, 120},
      {Font::Small, 10, "ABCDEF 0.1 abcd efghijklmn opqrst", 600, 900, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Box box = BoundsOf(CentredTitle(c.font, c.size, 300, c.text));
    EXPECT_GE(box.width(), c.minWidth) << "large";
    EXPECT_LE(box.width(), c.maxWidth) << "inside";
    EXPECT_LE(box.height(), c.maxHeight);
    EXPECT_GE(box.top, 300);
    EXPECT_LE(std::abs(box.left - (1023 - box.right)), 12) << "centred";
  }
}

TEST_F(StrokeTextTest, CharactersWithoutAGlyphAreBlanksOfAverageWidth) {
  for (const NamedFont& f : kStrokeFonts) {
    SCOPED_TRACE(f.name);
    SetTextStyle(f.font, kHorizontal, 10);
    EXPECT_TRUE(PaintedBy([] { OutTextXY(100, 100, "\x80\xDB\t"); }).empty());
    int blank = TextWidth("A\x80\x80\x80\x80") - TextWidth("A");
    EXPECT_GT(blank, 4 * TextWidth("i") - 4);
    EXPECT_LT(blank, 4 * TextWidth("W"));
    // The text after the blank moves on by its width.
    PixelSet after = PaintedBy([] { OutTextXY(100, 100, "\x80M"); });
    EXPECT_GT(BoundsOf(after).left, 100 + TextWidth("i"));
  }
}

TEST_F(StrokeTextTest, TextRunningOffEachEdgeKeepsItsVisiblePart) {
  for (const NamedFont& f : kStrokeFonts) {
    SetTextStyle(f.font, kHorizontal, 3);
    PixelSet reference = PaintedBy([] { OutTextXY(100, 100, "Trak"); });
    for (auto [x, y] : std::vector<Pixel>{{-20, 300}, {990, 300}, {300, -10}, {300, 750}, {-10, -5}}) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(x) + "," + std::to_string(y));
      PixelSet drawn = PaintedBy([&] { OutTextXY(x, y, "Trak"); });
      EXPECT_FALSE(drawn.empty());
      EXPECT_EQ(drawn, OnScreenOnly(Shifted(reference, x - 100, y - 100)));
    }
  }
}

TEST_F(StrokeTextTest, AllFourFontsRegisterUnderTheirNumbers) {
  for (const NamedFont& f : kStrokeFonts) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(RegisterStrokeFont(f.font), f.number);
    EXPECT_EQ(GraphResult(), kGrOk);
  }
}

TEST_F(StrokeTextTest, TheBitmapFontIsNoStrokeFontToRegister) {
  int result = RegisterStrokeFont(Font::Default);
  EXPECT_LT(result, 0);
  EXPECT_EQ(GraphResult(), result);
  EXPECT_EQ(GraphResult(), kGrOk) << "reading the result resets it";
  EXPECT_EQ(GraphErrorText(result), "Invalid font number");
}

TEST_F(StrokeTextTest, GraphResultsHaveTexts) {
  EXPECT_EQ(GraphErrorText(kGrOk), "No error");
  EXPECT_EQ(GraphErrorText(kGrInvalidFont), "Invalid font file");
  EXPECT_EQ(GraphErrorText(kGrInvalidFontNum), "Invalid font number");
  EXPECT_EQ(GraphErrorText(kGrError), "Graphics error");
  EXPECT_EQ(GraphErrorText(-99), "Graphics error (-99)");
}

TEST_F(StrokeTextTest, ABadLineThicknessIsRefusedWithAGraphResult) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  SetLineStyle(LineStyle::Dotted, 2);
  EXPECT_EQ(GraphResult(), kGrError);
  // The style in force stays: solid and thick.
  Line(10, 10, 20, 10);
  EXPECT_EQ(At(15, 9), At(15, 10));
  EXPECT_NE(At(11, 10), 0);
}

}  // namespace
