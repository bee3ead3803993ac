// Pixels, bars, circles, saved boxes and the change mark.
#include <cmath>
#include <functional>
#include <vector>

#include "tests/platform_draw/draw_fixture.h"

namespace {

// Checks single pixels, bars, circles, saved screen boxes and the mark that records changes to the
// screen. Bars and circles are captured as pixel sets on a black screen and compared with filled
// boxes or with other captured rings, shifted and cut to the screen where clipping is tested.
// Saved boxes are checked against a pattern whose value follows from the position, so a misplaced
// pixel shows. The change mark stays set until it is cleared, so those tests clear it after their
// preparation and just before the drawing they judge.
class ShapeTest : public DrawTest {};

// Both edges are included, so equal corners give one pixel, and a right edge left of the left one
// gives an empty set.
PixelSet BoxPixels(int left, int top, int right, int bottom) {
  PixelSet box;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) box.insert({x, y});
  return box;
}

// A pattern that differs from pixel to pixel, never 0.
uint8_t PatternAt(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 13) % 250); }

// Values run from 1 to 250, so a painted pixel never looks like black, and neighbours in a row or
// column always differ.
void PaintPattern(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) PutPixel(x, y, PatternAt(x, y));
}

TEST_F(ShapeTest, PixelsOutsideTheScreenReadAsZeroAndAreNotWritten) {
  PutPixel(0, 0, 5);
  PutPixel(1023, 767, 6);
  // Each point lies just past an edge or far away. With rows stored one after another, an
  // unchecked write to (1024, 0) would land on (0, 1), and one to (-1, 767) on (1023, 766).
  for (auto [x, y] : std::vector<Pixel>{{-1, 0}, {0, -1}, {1024, 0}, {0, 768}, {-1, 767}, {1024, 767}, {5000, -5000}})
    PutPixel(x, y, 9);
  EXPECT_EQ(GetPixel(0, 0), 5);
  EXPECT_EQ(GetPixel(1023, 767), 6);
  PixelSet expected = {{0, 0}, {1023, 767}};
  EXPECT_EQ(Painted(), expected) << "an off-screen write must not land on another row";
  for (auto [x, y] : std::vector<Pixel>{{-1, 0}, {0, -1}, {1024, 0}, {0, 768}, {-100000, 3}})
    EXPECT_EQ(GetPixel(x, y), 0);
}

TEST_F(ShapeTest, PixelColoursAreBytes) {
  PutPixel(10, 10, 255);
  // Only the low byte is kept: 303 becomes 47.
  PutPixel(11, 10, 256 + 47);
  EXPECT_EQ(GetPixel(10, 10), 255);
  EXPECT_EQ(GetPixel(11, 10), 47);
}

TEST_F(ShapeTest, BarFillsItsBoxInTheFillColour) {
  // The pen colour differs from the fill colour, so the corner checks below would notice a bar
  // outlined with the pen.
  SetColor(3);
  SetFillStyle(58);
  Bar(10, 20, 30, 40);
  EXPECT_EQ(Painted(), BoxPixels(10, 20, 30, 40));
  EXPECT_EQ(At(10, 20), 58);
  EXPECT_EQ(At(30, 40), 58);
  // Corners in any order give the same box.
  EXPECT_EQ(PaintedBy([] { Bar(30, 40, 10, 20); }), BoxPixels(10, 20, 30, 40));
  // Here only x is reversed, so each axis has to be put in order by itself.
  EXPECT_EQ(PaintedBy([] { Bar(30, 20, 10, 40); }), BoxPixels(10, 20, 30, 40));
  EXPECT_EQ(PaintedBy([] { Bar(7, 7, 7, 7); }), BoxPixels(7, 7, 7, 7));
}

TEST_F(ShapeTest, BarsClipAtEveryEdge) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet expected;
  };
  // The last two boxes end at -1 or start at 1024, just outside. Clamping their corners to the
  // screen without noticing that nothing is left would paint column 0 or 1023.
  const std::vector<Case> cases = {
      {-10, 100, 5, 110, BoxPixels(0, 100, 5, 110)},
      {1020, 100, 1100, 110, BoxPixels(1020, 100, 1023, 110)},
      {100, -30, 110, 2, BoxPixels(100, 0, 110, 2)},
      {100, 760, 110, 900, BoxPixels(100, 760, 110, 767)},
      {-50, -50, 2000, 2000, BoxPixels(0, 0, 1023, 767)},
      {-50, -50, -1, 100, {}},
      {1024, 0, 1100, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    EXPECT_EQ(PaintedBy([&] { Bar(c.x1, c.y1, c.x2, c.y2); }), c.expected);
  }
}

TEST_F(ShapeTest, ClearDeviceBlanksTheWholeScreen) {
  SetFillStyle(12);
  Bar(0, 0, 1023, 767);
  // Shows that the fill reached the last pixel; otherwise clearing an empty screen would pass too.
  EXPECT_EQ(At(1023, 767), 12);
  ClearDevice();
  EXPECT_TRUE(Painted().empty());
}

// Uses the current line style and thickness, and wipes the screen before and after, so it cannot
// be mixed with drawings that must stay.
PixelSet CircleOf(int x, int y, int radius) {
  return PaintedBy([&] { Circle(x, y, radius); });
}

TEST_F(ShapeTest, CirclesAreSymmetricRingsOfTheirRadius) {
  const int cx = 500, cy = 400;
  for (int radius : {1, 2, 5, 12, 13, 14, 50, 200}) {
    SCOPED_TRACE(radius);
    PixelSet ring = CircleOf(cx, cy, radius);
    Box bounds = BoundsOf(ring);
    EXPECT_EQ(bounds.left, cx - radius);
    EXPECT_EQ(bounds.right, cx + radius);
    EXPECT_EQ(bounds.top, cy - radius);
    EXPECT_EQ(bounds.bottom, cy + radius);
    for (auto [x, y] : std::vector<Pixel>{{cx + radius, cy}, {cx - radius, cy}, {cx, cy + radius}, {cx, cy - radius}})
      EXPECT_TRUE(ring.count({x, y})) << x << "," << y;
    EXPECT_FALSE(ring.count({cx, cy})) << "the centre stays untouched";
    for (auto [x, y] : ring) {
      int dx = x - cx, dy = y - cy;
      // Mirrored across both axes and both diagonals.
      for (auto [mx, my] : std::vector<Pixel>{{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}})
        EXPECT_TRUE(ring.count({cx + mx, cy + my})) << dx << "," << dy << " mirrored";
      // Every pixel lies less than one pixel from the true circle, inside or outside it.
      EXPECT_LT(std::abs(std::hypot(dx, dy) - radius), 1.0) << dx << "," << dy;
      // A closed ring: every pixel has a neighbour on either side.
      int neighbours = 0;
      // Looks at the eight surrounding cells and skips the pixel itself. Diagonal contact counts:
      // at radius 1 the tip (1, 0) can meet (0, 1) and (0, -1) only that way.
      for (int ny = -1; ny <= 1; ++ny)
        for (int nx = -1; nx <= 1; ++nx)
          if ((nx || ny) && ring.count({x + nx, y + ny})) ++neighbours;
      EXPECT_GE(neighbours, 2) << dx << "," << dy;
    }
  }
}

TEST_F(ShapeTest, CirclesAreSolidWhateverTheLineStyle) {
  PixelSet solid = CircleOf(300, 300, 13);
  // The solid ring is captured first; dotted style, which thins out lines, must not change it.
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  EXPECT_EQ(CircleOf(300, 300, 13), solid);
}

TEST_F(ShapeTest, ThickCircleIsThreeRings) {
  PixelSet expected;
  // The three rings are taken while the thickness is still normal; set earlier, the thick style
  // would widen the expected set as well.
  for (int radius : {19, 20, 21}) {
    PixelSet ring = CircleOf(300, 300, radius);
    expected.insert(ring.begin(), ring.end());
  }
  SetLineStyle(LineStyle::Solid, kThickWidth);
  EXPECT_EQ(CircleOf(300, 300, 20), expected);
}

// The cursor's rings (radii 12, 13, 14) and cross fit in its 31 x 31 box and
// leave the cursor point alone.
TEST_F(ShapeTest, CursorRingsFitTheSaveUnderBox) {
  const int x = 200, y = 200;
  SetLineStyle(LineStyle::Dotted, kNormalWidth);
  SetColor(224);
  // Dotted style affects just the cross drawn below; the rings stay whole.
  Circle(x, y, 13);
  SetColor(1);
  Circle(x, y, 14);
  Circle(x, y, 12);
  Line(x, y - 13, x, y + 12);
  Line(x - 13, y, x + 12, y);
  Box bounds = BoundsOf(Painted());
  // The largest ring reaches 14 pixels from the centre, one less than the box allows on each side.
  EXPECT_GE(bounds.left, x - 15);
  EXPECT_LE(bounds.right, x + 15);
  EXPECT_GE(bounds.top, y - 15);
  EXPECT_LE(bounds.bottom, y + 15);
  EXPECT_EQ(At(x, y), 0);
  // The right tip is checked because the horizontal line stops at x + 12. Its first dot falls on
  // the left tip, x - 13, and repaints that in colour 1.
  EXPECT_EQ(At(x + 13, y), 224);
}

TEST_F(ShapeTest, CirclesClipAtEveryEdge) {
  const int radius = 30;
  // The reference ring spans 70 to 130 on both axes, so it is complete before being shifted to the
  // edges.
  PixelSet whole = CircleOf(100, 100, radius);
  for (auto [cx, cy] : std::vector<Pixel>{{0, 300}, {1023, 300}, {500, 0}, {500, 767}, {0, 0}, {1030, 770}}) {
    SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
    // At (1030, 770) even the centre is off the screen, yet the part of the ring that reaches back
    // inside must appear.
    EXPECT_EQ(CircleOf(cx, cy, radius), OnScreenOnly(Shifted(whole, cx - 100, cy - 100)));
  }
}

TEST_F(ShapeTest, ImageSizeIsFourBytesAndOneBytePerPixel) {
  EXPECT_EQ(ImageSize(0, 0, 30, 30), 4 + 31 * 31);
  // Parts off the screen count in full: -15 to 15 is 31 pixels, the same size as 0 to 30.
  EXPECT_EQ(ImageSize(-15, -15, 15, 15), 4 + 31 * 31);
  EXPECT_EQ(ImageSize(5, 5, 5, 5), 5);
  EXPECT_EQ(ImageSize(10, 20, 19, 24), 4 + 10 * 5);
}

TEST_F(ShapeTest, SavedBoxComesBackExactly) {
  PaintPattern(100, 100, 140, 140);
  ScreenImage saved;
  GetImage(105, 110, 135, 140, saved);
  EXPECT_EQ(saved.width, 31);
  EXPECT_EQ(saved.height, 31);
  ASSERT_EQ(saved.pixels.size(), 31u * 31u);
  EXPECT_EQ(saved.pixels[0], PatternAt(105, 110));
  // Rows follow one another without gaps, so index 31 * 30 + 30 = 960 is the last of 961 pixels,
  // the bottom right corner.
  EXPECT_EQ(saved.pixels[31 * 30 + 30], PatternAt(135, 140));
  SetFillStyle(0);
  // The area is blacked out so that whatever shows afterwards can only come from the saved box.
  Bar(100, 100, 140, 140);
  PutImage(105, 110, saved);
  for (int y = 100; y <= 140; ++y)
    for (int x = 100; x <= 140; ++x) {
      // No lower limit is needed for y, as both the box and the loop end at 140.
      bool inBox = x >= 105 && x <= 135 && y >= 110;
      ASSERT_EQ(At(x, y), inBox ? PatternAt(x, y) : 0) << x << "," << y;
    }
}

// The player's marker can stand at the screen's corners: the box under it
// lies partly off the screen and must come back without touching anything
// else (no wrap onto other rows).
TEST_F(ShapeTest, SavedBoxPartlyOffTheScreenComesBackExactly) {
  struct Corner {
    int x, y;
  };
  for (Corner c : std::vector<Corner>{{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {500, 0}, {0, 400}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ClearDevice();
    // The whole screen gets non-zero values, so a stray write anywhere shows up in the final
    // comparison.
    PaintPattern(0, 0, 1023, 767);
    ScreenImage saved;
    GetImage(c.x - 15, c.y - 15, c.x + 15, c.y + 15, saved);
    ASSERT_EQ(saved.pixels.size(), 31u * 31u);
    for (int row = 0; row < 31; ++row)
      for (int column = 0; column < 31; ++column) {
        int x = c.x - 15 + column, y = c.y - 15 + row;
        bool onScreen = x >= 0 && x <= 1023 && y >= 0 && y <= 767;
        // Off-screen cells are kept in the box as zeros. For the corner (0, 0), columns 0 to 14
        // are outside and column 15 holds x = 0.
        ASSERT_EQ(saved.pixels[row * 31 + column], onScreen ? PatternAt(x, y) : 0) << x << "," << y;
      }
    // Draw over the box (a ring, as the marker does), then put it back.
    SetLineStyle(LineStyle::Solid, kThickWidth);
    SetColor(0);
    Circle(c.x, c.y, 13);
    SetFillStyle(0);
    Bar(c.x - 5, c.y - 5, c.x + 5, c.y + 5);
    // The same partly negative origin as for saving, so cells and pixels line up again.
    PutImage(c.x - 15, c.y - 15, saved);
    for (int y = 0; y <= 767; ++y)
      for (int x = 0; x <= 1023; ++x) ASSERT_EQ(At(x, y), PatternAt(x, y)) << x << "," << y;
  }
}

TEST_F(ShapeTest, PutImageDoesNotWriteZerosForTheOffScreenPart) {
  ScreenImage saved;
  GetImage(-15, -15, 15, 15, saved);  // black screen: all zeros
  SetFillStyle(9);
  Bar(0, 0, 1023, 767);
  PutImage(-15, -15, saved);
  // Written without clipping, cell (-1, 1) would land here, as 1024 - 1 = 1023 is the end of the
  // first row; likewise (-14, 2) would land on (1010, 1).
  EXPECT_EQ(At(1023, 0), 9);
  EXPECT_EQ(At(1010, 1), 9);
  EXPECT_EQ(At(0, 767), 9);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(15, 15), 0);
  // The box ends at column 15, so its right neighbour keeps the fill colour.
  EXPECT_EQ(At(16, 15), 9);
}

// Each drawing, done a second time over itself, changes no pixel and so must
// leave the change mark unset; done once on a black screen it must set it.
TEST_F(ShapeTest, OnlyRealChangesSetTheChangeMark) {
  // Declared before the table because the PutImage entry holds a reference to it and must see the
  // contents saved anew in each round.
  ScreenImage saved;
  struct Drawing {
    const char* name;
    std::function<void()> draw;
  };
  const std::vector<Drawing> drawings = {
      {"PutPixel", [] { PutPixel(10, 10, 7); }},
      {"Line", [] { Line(10, 10, 300, 200); }},
      {"thick Line",
       [] {
         SetLineStyle(LineStyle::Solid, kThickWidth);
         Line(10, 10, 300, 200);
       }},
      {"dotted Line",
       [] {
         SetLineStyle(LineStyle::Dotted, kNormalWidth);
         Line(10, 10, 300, 10);
       }},
      {"Rectangle", [] { Rectangle(10, 10, 300, 200); }},
      {"Bar", [] { Bar(10, 10, 300, 200); }},
      {"Circle", [] { Circle(300, 300, 13); }},
      {"8 x 8 text", [] { OutTextXY(10, 10, "Kreslenie - ZAPNUTE"); }},
      {"8 x 8 text size 3",
       [] {
         SetTextStyle(Font::Default, kHorizontal, 3);
         OutTextXY(10, 10, "ABC");
       }},
      {"stroke text",
       [] {
         SetTextStyle(Font::SansSerif, kHorizontal, 4);
         OutTextXY(10, 10, "Editor Trakov");
       }},
      {"PutImage", [&saved] { PutImage(100, 100, saved); }},
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    // An earlier entry may have left a thick or dotted line or another font behind.
    SetLineStyle(LineStyle::Solid, kNormalWidth);
    SetTextStyle(Font::Default, kHorizontal, 1);
    ClearDevice();
    // The saved box needs non-zero pixels: putting back a black box on a black screen would change
    // nothing and the first check would fail.
    PaintPattern(0, 0, 20, 20);
    GetImage(0, 0, 20, 20, saved);
    ClearDevice();
    // Painting the pattern and erasing it set the mark themselves, so it is cleared only now.
    ClearScreenChanged();
    d.draw();
    EXPECT_TRUE(ScreenChanged()) << "the first drawing changes pixels";
    ClearScreenChanged();
    d.draw();
    EXPECT_FALSE(ScreenChanged()) << "drawing the same again changes nothing";
  }
}

TEST_F(ShapeTest, ClearingAClearScreenAndOffScreenDrawingsLeaveTheMarkUnset) {
  ClearScreenChanged();
  ClearDevice();
  PutPixel(-1, 5, 9);
  // On the screen, but the pixel is already 0, so writing 0 is no change.
  PutPixel(0, 5, 0);
  Line(-10, -10, -100, -5);
  SetFillStyle(5);
  Bar(1024, 0, 1100, 100);
  Circle(-100, -100, 20);
  SetFillStyle(0);
  // Fills a visible area with the colour it already has; what counts is the difference, not the
  // writing.
  Bar(0, 0, 100, 100);
  EXPECT_FALSE(ScreenChanged());
}

TEST_F(ShapeTest, ABarThatChangesOnlyItsLastPixelSetsTheMark) {
  SetFillStyle(4);
  Bar(0, 0, 100, 100);
  // Of the bar's 101 x 101 pixels just the bottom right one now differs, so a comparison that
  // stops early would miss it.
  PutPixel(100, 100, 3);
  ClearScreenChanged();
  Bar(0, 0, 100, 100);
  EXPECT_TRUE(ScreenChanged());
  EXPECT_EQ(At(100, 100), 4);
}

}  // namespace
