// The magnifier: the 40 x 40 pixels around the cursor point, from 19 left
// and above it to 20 right and below, shown as 2 x 2 blocks in x 21..100,
// y 661..740, and nothing drawn outside that square.
#include "support/shared/magnifier.h"

#include <string>
#include <vector>

#include "tests/shared/screen_fixture.h"

namespace {

using Magnifier = OnScreenTest;

// A pixel of its own colour near the cursor, and the top-left corner of the
// 2 x 2 block the magnifier shows it as.
struct Mark {
  int dx, dy;
  uint8_t colour;
  int blockX, blockY;
  const char* what;
};

// Every pixel of the magnifier holds the block's colour where a mark's block
// stands and `plain` elsewhere; the row and column around it stay as filled.
void ExpectMagnified(const std::vector<Mark>& marks, uint8_t plain) {
  for (int y = 661; y <= 740; ++y) {
    for (int x = 21; x <= 100; ++x) {
      uint8_t expected = plain;
      for (const Mark& mark : marks)
        if (x >= mark.blockX && x <= mark.blockX + 1 && y >= mark.blockY && y <= mark.blockY + 1)
          expected = mark.colour;
      ASSERT_EQ(At(x, y), expected) << "at " << x << "," << y;
    }
  }
  for (int x = 20; x <= 101; ++x) {
    EXPECT_EQ(At(x, 660), kBackdrop) << x;
    EXPECT_EQ(At(x, 741), kBackdrop) << x;
  }
  for (int y = 660; y <= 741; ++y) {
    EXPECT_EQ(At(20, y), kBackdrop) << y;
    EXPECT_EQ(At(101, y), kBackdrop) << y;
  }
}

TEST_F(Magnifier, ShowsTheFortyPixelsAroundTheCursorAsTwoByTwoBlocks) {
  const std::vector<Mark> marks = {
      {0, 0, 77, 59, 699, "the cursor point: column and row 20 of 40"},
      {1, 0, 78, 61, 699, "right of it"},
      {0, 1, 79, 59, 701, "below it"},
      {-19, -19, 80, 21, 661, "the top-left corner"},
      {20, -19, 81, 99, 661, "the top-right corner"},
      {-19, 20, 82, 21, 739, "the bottom-left corner"},
      {20, 20, 83, 99, 739, "the bottom-right corner"},
  };
  // The neighbourhood in colour 5 with the marks; just outside it, colour 90.
  Fill(511 - 25, 383 - 25, 511 + 25, 383 + 25, 90);
  Fill(511 - 19, 383 - 19, 511 + 20, 383 + 20, 5);
  for (const Mark& mark : marks) Set(511 + mark.dx, 383 + mark.dy, mark.colour);
  DrawMagnifier(511, 383);
  ExpectMagnified(marks, 5);
}

TEST_F(Magnifier, PixelsOffTheScreenShowBlack) {
  // At (5, 5) the neighbourhood starts 14 pixels left of and above the screen.
  Fill(0, 0, 30, 30, 5);
  DrawMagnifier(5, 5);
  for (int y = 661; y <= 740; ++y)
    for (int x = 21; x <= 100; ++x) ASSERT_EQ(At(x, y), x <= 48 || y <= 688 ? 0 : 5) << x << "," << y;
}

TEST_F(Magnifier, ACursorOverTheMagnifierShowsThePictureAsItWasBefore) {
  // The whole neighbourhood is read before the first block is drawn.
  Fill(21, 661, 100, 740, 5);
  const std::vector<Mark> marks = {
      {0, 0, 77, 59, 699, "the cursor point"},
      {-19, -19, 80, 21, 661, "the top-left corner"},
      {20, 20, 83, 99, 739, "the bottom-right corner"},
  };
  for (const Mark& mark : marks) Set(60 + mark.dx, 700 + mark.dy, mark.colour);
  DrawMagnifier(60, 700);
  ExpectMagnified(marks, 5);
}

}  // namespace
