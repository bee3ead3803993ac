// Lines and rectangles: thin, thick and dotted, at several slopes, clipped.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/platform_draw/draw_fixture.h"

namespace {

// Draws lines and rectangles on a blank screen and compares the painted pixels, as sets of
// coordinates, with sets worked out in the tests. Checks that must hold at every slope run over
// one table of segments, each turned into its pixels by a helper that leaves the screen black
// again. Colour, line style and thickness are shared drawing state: the fixture resets them before
// each test, and a loop that changes the thickness restores it for the next segment. The later
// tests move lines across the screen's edges and expect just the part inside.
struct Segment {
  const char* name;
  int x1, y1, x2, y2;
};

// The two diagonals have equal spans in x and y, the reversed entries repeat earlier segments from
// their other end, and the single point has no direction at all, so it reaches the zero-length
// case in every test that loops over the table.
const std::vector<Segment> kSegments = {
    {"horizontal", 100, 200, 300, 200},
    {"vertical", 400, 100, 400, 300},
    {"diagonal down", 100, 100, 200, 200},
    {"diagonal up", 300, 100, 200, 200},
    {"shallow", 100, 500, 400, 560},
    {"shallow up", 100, 700, 400, 610},
    {"steep", 600, 100, 640, 400},
    {"steep left", 700, 100, 660, 400},
    {"reversed shallow", 400, 560, 100, 500},
    {"reversed vertical", 400, 300, 400, 100},
    {"single point", 50, 50, 50, 50},
};

class LineTest : public DrawTest {};

// Draws in whatever style is current, so the result is thin only while the thickness is normal or
// 0. The screen is cleared before and after, so anything painted earlier is lost.
PixelSet ThinLine(const Segment& s) {
  return PaintedBy([&] { Line(s.x1, s.y1, s.x2, s.y2); });
}

TEST_F(LineTest, ThinLinesFollowTheIdealLineOnePixelPerStep) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(s.name);
    PixelSet line = ThinLine(s);
    int dx = s.x2 - s.x1;
    int dy = s.y2 - s.y1;
    // A tie counts as x-major, which decides the diagonals and the single point.
    bool xMajor = std::abs(dx) >= std::abs(dy);
    int steps = std::max(std::abs(dx), std::abs(dy));
    // One pixel for each step along the longer axis plus the starting one: the shallow segment
    // spans 300 by 60 and must give 301 pixels, the single point 1.
    EXPECT_EQ(line.size(), static_cast<size_t>(steps + 1));
    EXPECT_TRUE(line.count({s.x1, s.y1})) << "first end point";
    EXPECT_TRUE(line.count({s.x2, s.y2})) << "last end point";
    for (auto [x, y] : line) {
      // The pixel's distance from the ideal line across the major axis.
      double offset = 0;
      // Without this guard the single point would divide zero by zero. Any longer segment has a
      // non-zero span on its major axis, which is the divisor used.
      if (steps > 0)
        offset = xMajor ? y - (s.y1 + static_cast<double>(dy) * (x - s.x1) / dx)
                        : x - (s.x1 + static_cast<double>(dx) * (y - s.y1) / dy);
      // Half a pixel is the most a nearest pixel can be off. The shallow up segment reaches it:
      // five steps along, the ideal y is 698.5, midway between two rows. The small extra absorbs
      // floating-point error.
      EXPECT_LE(std::abs(offset), 0.5 + 1e-9) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(LineTest, AShallowLineHasTheNearestPixels) {
  // The slope is 1/3, so the ideal heights from x = 11 on are 10.33, 10.67, 11, 11.33 and 11.67,
  // which round to 10, 11, 11, 11 and 12.
  PixelSet line = ThinLine({"", 10, 10, 16, 12});
  PixelSet expected = {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 11}, {15, 12}, {16, 12}};
  EXPECT_EQ(line, expected);
}

TEST_F(LineTest, ALineAndItsReverseCoverTheSamePixels) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(s.name);
    // Midway points make this more than a formality: rounding them towards whichever end the line
    // starts from would pick different pixels in the two directions.
    EXPECT_EQ(ThinLine(s), ThinLine({"", s.x2, s.y2, s.x1, s.y1}));
  }
}

TEST_F(LineTest, LinesAreDrawnInTheCurrentColour) {
  SetColor(83);
  Line(10, 10, 20, 15);
  for (auto [x, y] : Painted()) EXPECT_EQ(At(x, y), 83);
  // The loop above would pass on an empty screen; this pixel proves that something was drawn.
  EXPECT_EQ(At(10, 10), 83);
}

TEST_F(LineTest, ThicknessZeroDrawsAsOne) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(s.name);
    PixelSet thin = ThinLine(s);
    SetLineStyle(LineStyle::Solid, 0);
    EXPECT_EQ(ThinLine(s), thin);
    // The next segment's reference must again be taken at normal thickness, not at the value under
    // test.
    SetLineStyle(LineStyle::Solid, kNormalWidth);
  }
}

// Three parallel lines: the thin one and its neighbours one pixel to either
// side across the major axis.
TEST_F(LineTest, ThickLinesAreThreeParallelLines) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(s.name);
    PixelSet thin = ThinLine(s);
    bool xMajor = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    PixelSet expected;
    for (int offset = -1; offset <= 1; ++offset) {
      // The copies move across the major axis: up and down for an x-major line, sideways for a
      // steep one. The single point counts as x-major, so it becomes a column of three pixels,
      // (50, 49) to (50, 51).
      PixelSet side = xMajor ? Shifted(thin, 0, offset) : Shifted(thin, offset, 0);
      expected.insert(side.begin(), side.end());
    }
    SetLineStyle(LineStyle::Solid, kThickWidth);
    EXPECT_EQ(PaintedBy([&] { Line(s.x1, s.y1, s.x2, s.y2); }), expected);
    SetLineStyle(LineStyle::Solid, kNormalWidth);
  }
}

TEST_F(LineTest, ThickHorizontalAndVerticalLinesAreThreePixelsWide) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  Line(100, 50, 110, 50);
  Line(300, 60, 300, 70);
  // Thickness widens a line but does not lengthen it: the ends stay at 100 and 110, giving 11 x 3
  // pixels.
  PixelSet expected;
  for (int x = 100; x <= 110; ++x)
    for (int y = 49; y <= 51; ++y) expected.insert({x, y});
  for (int y = 60; y <= 70; ++y)
    for (int x = 299; x <= 301; ++x) expected.insert({x, y});
  EXPECT_EQ(Painted(), expected);
}

TEST_F(LineTest, DottedLinesAlternateStartingWithTheFirstPixel) {
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  Line(200, 300, 225, 300);  // 26 pixels
  PixelSet expected;
  for (int x = 200; x <= 225; x += 2) expected.insert({x, 300});
  EXPECT_EQ(Painted(), expected);
  EXPECT_EQ(At(213, 300), 0) << "the 14th pixel of a 26-pixel line is off";

  // Painted() reads the whole screen, so the first line has to go before the second is compared.
  ClearDevice();
  Line(225, 400, 200, 400);  // the same line drawn from its other end
  expected.clear();
  // The pattern is anchored at the first end point given, so now 225 is set and 200 is not. A
  // dotted line and its reverse therefore differ here, unlike solid ones.
  for (int x = 225; x >= 200; x -= 2) expected.insert({x, 400});
  EXPECT_EQ(Painted(), expected);
}

TEST_F(LineTest, DottedDiagonalLineSkipsEveryOtherStep) {
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  Line(10, 10, 20, 20);
  PixelSet expected;
  for (int i = 0; i <= 10; i += 2) expected.insert({10 + i, 10 + i});
  EXPECT_EQ(Painted(), expected);
}

TEST_F(LineTest, DottedThickLineKeepsThePatternOnAllThreeLines) {
  SetLineStyle(LineStyle::Dotted, kThickWidth);
  Line(200, 300, 209, 300);
  PixelSet expected;
  // All three lines share one phase, so the dots form five solid columns at 200, 202 and so on to
  // 208, not a chequerboard.
  for (int x = 200; x <= 209; x += 2)
    for (int y = 299; y <= 301; ++y) expected.insert({x, y});
  EXPECT_EQ(Painted(), expected);
}

// The editor's cursor cross: two dotted 26-pixel lines through the cursor
// point, which must stay unpainted so the colour under it can be sampled.
TEST_F(LineTest, CursorCrossLeavesItsCentrePixelUnset) {
  const int x = 500, y = 400;
  SetFillStyle(7);
  // A background of 7 under lines of colour 0 tells a skipped pixel from a painted one.
  Bar(x - 20, y - 20, x + 20, y + 20);
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  SetColor(0);
  // The start lies 13 steps before the centre. Even steps are set and odd ones skipped, so the
  // centre is skipped while its neighbours, at steps 12 and 14, are set. Starting one pixel nearer
  // would paint the centre.
  Line(x, y - 13, x, y + 12);
  Line(x - 13, y, x + 12, y);
  EXPECT_EQ(At(x, y), 7);
  EXPECT_EQ(At(x, y - 13), 0);
  EXPECT_EQ(At(x - 13, y), 0);
  EXPECT_EQ(At(x, y - 12), 7);
  EXPECT_EQ(At(x, y - 1), 0);
  EXPECT_EQ(At(x, y + 1), 0);
  EXPECT_EQ(At(x - 1, y), 0);
  EXPECT_EQ(At(x + 1, y), 0);
}

TEST_F(LineTest, RectangleIsItsFourSides) {
  SetColor(9);
  Rectangle(100, 100, 200, 150);
  PixelSet expected;
  for (int x = 100; x <= 200; ++x) expected.insert({x, 100}), expected.insert({x, 150});
  for (int y = 100; y <= 150; ++y) expected.insert({100, y}), expected.insert({200, y});
  EXPECT_EQ(Painted(), expected);
  EXPECT_EQ(At(100, 100), 9);

  // Corners given the other way round make the same frame.
  EXPECT_EQ(PaintedBy([] { Rectangle(200, 150, 100, 100); }), expected);
}

TEST_F(LineTest, ThickRectangleIsAThreePixelBand) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  Rectangle(100, 100, 200, 150);
  // Every side is three pixels wide, centred on the thin side.
  for (int x = 100; x <= 200; ++x)
    for (int y : {99, 100, 101, 149, 150, 151}) EXPECT_NE(At(x, y), 0) << x << "," << y;
  for (int y = 100; y <= 150; ++y)
    for (int x : {99, 100, 101, 199, 200, 201}) EXPECT_NE(At(x, y), 0) << x << "," << y;
  // Nothing inside the band or beyond it.
  for (auto [x, y] : Painted()) {
    // The four outermost corner pixels, such as (99, 99), are allowed here but not demanded by the
    // loops above.
    EXPECT_TRUE(x >= 99 && x <= 201 && y >= 99 && y <= 151) << x << "," << y;
    EXPECT_FALSE(x >= 102 && x <= 198 && y >= 102 && y <= 148) << x << "," << y;
  }
}

TEST_F(LineTest, DottedRectangleRestartsThePatternOnEverySide) {
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  // The sides span 5 and 3 steps, both odd, so each side leaves its own last pixel unset; the
  // corner is still painted because the next side starts there.
  Rectangle(10, 10, 15, 13);
  // Top side from (10,10): 10, 12, 14; right side from (15,10): 10, 12;
  // bottom from (15,13): 15, 13, 11; left from (10,13): 13, 11.
  PixelSet expected = {{10, 10}, {12, 10}, {14, 10}, {15, 10}, {15, 12}, {15, 13},
                       {13, 13}, {11, 13}, {10, 13}, {10, 11}};
  EXPECT_EQ(Painted(), expected);
}

struct ClippedLine {
  const char* edge;
  Segment line;
  Box visible;  // the part expected on the screen
};

// The empty box of the last entry keeps its defaults, with bottom at -1 and top at 0, so the loops
// that build the expected set add nothing.
const std::vector<ClippedLine> kClippedLines = {
    {"left", {"", -50, 100, 50, 100}, {0, 100, 50, 100}},
    {"right", {"", 1000, 100, 1100, 100}, {1000, 100, 1023, 100}},
    {"top", {"", 100, -50, 100, 50}, {100, 0, 100, 50}},
    {"bottom", {"", 100, 700, 100, 900}, {100, 700, 100, 767}},
    {"far outside", {"", -500, -400, -10, -20}, {}},
};

TEST_F(LineTest, LinesClipAtEveryEdge) {
  for (const ClippedLine& c : kClippedLines) {
    SCOPED_TRACE(c.edge);
    PixelSet expected;
    for (int y = c.visible.top; y <= c.visible.bottom; ++y)
      for (int x = c.visible.left; x <= c.visible.right; ++x) expected.insert({x, y});
    EXPECT_EQ(PaintedBy([&] { Line(c.line.x1, c.line.y1, c.line.x2, c.line.y2); }), expected);
  }
}

TEST_F(LineTest, ClippedSlantedLinesKeepTheirOnScreenPixels) {
  // The visible part of a line running off the screen is the same as if the
  // screen were larger.
  const Segment inside = {"", 20, 30, 220, 110};
  PixelSet whole = ThinLine(inside);
  // The segment covers x 20 to 220 and y 30 to 110, so each shift pushes one end off the screen:
  // -120 puts it at -100 to 100, for instance.
  for (auto [dx, dy] : std::vector<Pixel>{{-120, 0}, {900, 0}, {0, -70}, {0, 700}, {-100, -60}, {880, 690}}) {
    SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
    PixelSet drawn = PaintedBy([&] { Line(inside.x1 + dx, inside.y1 + dy, inside.x2 + dx, inside.y2 + dy); });
    // Clipping must not restart the rounding at the edge, or the remaining pixels could sit on
    // other rows than in the unclipped line.
    EXPECT_EQ(drawn, OnScreenOnly(Shifted(whole, dx, dy)));
    // Two empty sets would also be equal, so a shift that lost the whole line has to fail.
    EXPECT_FALSE(drawn.empty());
  }
}

TEST_F(LineTest, ThickLinesClipAtTheEdges) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  Line(10, 0, 20, 0);         // top row: the row above is off the screen
  Line(0, 300, 0, 310);       // left column
  Line(1023, 400, 1023, 410);  // right column
  Line(30, 767, 40, 767);     // bottom row
  PixelSet expected;
  // Of the three parallel lines one falls outside the screen, leaving two rows or columns at each
  // edge.
  for (int x = 10; x <= 20; ++x) expected.insert({x, 0}), expected.insert({x, 1});
  for (int y = 300; y <= 310; ++y) expected.insert({0, y}), expected.insert({1, y});
  for (int y = 400; y <= 410; ++y) expected.insert({1023, y}), expected.insert({1022, y});
  for (int x = 30; x <= 40; ++x) expected.insert({x, 767}), expected.insert({x, 766});
  EXPECT_EQ(Painted(), expected);
}

}  // namespace
