// The mouse driver as the editor calls it: reset, ranges, ratio, position,
// buttons and the pointer counter.
#include <gtest/gtest.h>

#include "platform/mouse_interrupt.h"

namespace {

// Calls the mouse driver by function number and plays the hardware with MouseMotion and
// MouseButtonState. Where reads the position back through function 3, so most checks pass through
// that one call. Here function 0 resets, 1 and 2 show and hide the pointer, 4 sets the position, 7
// and 8 set the horizontal and vertical range and 0x0F sets the ratio. All these settings outlast
// a test, so the fixture resets the driver before each one.
MouseRegisters Call(int16_t function, int16_t cx = 0, int16_t dx = 0) { return MouseRequest(function, cx, dx); }

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};
// Lets a failed EXPECT_EQ print both positions as readable coordinates.
std::ostream& operator<<(std::ostream& out, const Position& p) { return out << "(" << p.x << ", " << p.y << ")"; }

Position Where() {
  MouseRegisters state = Call(3);
  return {state.cx, state.dx};
}

class MouseDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lifted separately because function 0 leaves a held button as it is.
    MouseButtonState(0);
    Call(0);
  }
};

TEST_F(MouseDriver, ResetAnswersInstalledWithThreeButtonsAndCentres) {
  MouseRegisters reset = Call(0);
  EXPECT_EQ(reset.ax, -1);
  EXPECT_EQ(reset.bx, 3);
  EXPECT_EQ(Where(), (Position{512, 384}));
  EXPECT_FALSE(MousePointerShown());
}

TEST_F(MouseDriver, ResetRatioIsEightByHorizontallyAndSixteenVertically) {
  // Across, 10 x 8 / 8 = 10 pixels from 512; down, 10 x 8 / 16 = 5 from 384.
  MouseMotion(10, 10);
  EXPECT_EQ(Where(), (Position{522, 389}));
}

TEST_F(MouseDriver, MotionMovesByMickeysTimesEightOverTheRatioKeepingFractions) {
  Call(0x0F, 30, 30);  // the editor's ratio
  struct Step {
    int mickeysX, mickeysY;
    Position expected;
  };
  // The steps build on one another, with no reset between them. The step of -4 takes 32/30 from
  // the 2/30 still kept, which is exactly one pixel back with nothing left; then -60 x 8 / 30 =
  // -16.
  const Step steps[] = {
      {15, 0, {516, 384}},   // 15 x 8 / 30 = 4
      {1, 1, {516, 384}},    // 8/30 of a pixel is kept
      {1, 1, {516, 384}},    // 16/30
      {1, 1, {516, 384}},    // 24/30
      {1, 1, {517, 385}},    // 32/30: one pixel, 2/30 kept
      {-4, -4, {516, 384}},  // back by 32/30
      {-60, 0, {500, 384}},
  };
  for (const Step& step : steps) {
    MouseMotion(step.mickeysX, step.mickeysY);
    EXPECT_EQ(Where(), step.expected) << "after " << step.mickeysX << ", " << step.mickeysY;
  }
}

TEST_F(MouseDriver, SlowMotionIsNotLost) {
  Call(0x0F, 30, 30);
  // Each call moves less than a pixel, so if fractions were dropped the pointer would never leave
  // 512, 384.
  for (int i = 0; i < 300; ++i) MouseMotion(1, -1);  // 300 x 8 / 30 = 80 pixels
  EXPECT_EQ(Where(), (Position{592, 304}));
}

TEST_F(MouseDriver, HugeMotionStopsAtTheEdgeOfTheRange) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int. In the
  // last row a 32-bit product would wrap to 0 across and to a negative number down, and the
  // pointer would miss the corner.
  const struct {
    int mickeysX, mickeysY;
    Position expected;
  } cases[] = {
      {1000000000, -1000000000, {1023, 0}},
      {-1000000000, 1000000000, {0, 767}},
      {2147483647, -2147483647 - 1, {1023, 0}},
      {-2147483647 - 1, 2147483646, {0, 767}},
      {536870912, 268435456, {1023, 767}},  // eight times these is 2^32 and 2^31
  };
  for (const auto& c : cases) {
    Call(0);
    MouseMotion(c.mickeysX, c.mickeysY);
    EXPECT_EQ(Where(), c.expected) << "after " << c.mickeysX << ", " << c.mickeysY;
    // Back from the edge, one mickey across and two down are one pixel each
    // (the reset ratio is 8 by 16): the huge motion left no count behind.
    MouseMotion(c.expected.x == 0 ? 1 : -1, c.expected.y == 0 ? 2 : -2);
    EXPECT_EQ(Where(), (Position{c.expected.x == 0 ? 1 : 1022, c.expected.y == 0 ? 1 : 766}))
        << "back from " << c.mickeysX << ", " << c.mickeysY;
  }
}

TEST_F(MouseDriver, PositionStaysInTheRange) {
  Call(7, 100, 200);
  Call(8, 50, 60);
  EXPECT_EQ(Where(), (Position{200, 60})) << "a new range takes the position in";
  MouseMotion(-5000, -5000);
  EXPECT_EQ(Where(), (Position{100, 50}));
  MouseMotion(5000, 5000);
  EXPECT_EQ(Where(), (Position{200, 60}));
  // The limits may come in either order: 300, 250 acts as 250 to 300.
  Call(7, 300, 250);  // given upside down
  MouseMotion(-5000, 0);
  EXPECT_EQ(Where().x, 250);
  MouseMotion(5000, 0);
  EXPECT_EQ(Where().x, 300);
}

TEST_F(MouseDriver, SetPositionIsClampedIntoTheRange) {
  Call(7, 0, 1023);
  Call(8, 0, 767);
  const struct {
    int16_t x, y;
    Position expected;
  } cases[] = {
      {510, 240, {510, 240}}, {0, 0, {0, 0}}, {1023, 767, {1023, 767}}, {-5, 2000, {0, 767}}, {5000, -1, {1023, 0}},
  };
  for (const auto& c : cases) {
    Call(4, c.x, c.y);
    EXPECT_EQ(Where(), c.expected) << "set to " << c.x << ", " << c.y;
  }
}

TEST_F(MouseDriver, ResetGivesTheWholeScreenBack) {
  Call(7, 100, 200);
  Call(8, 100, 200);
  Call(0x0F, 1, 1);
  Call(0);
  // Far enough to reach the edges at the reset ratio: even downwards it is 10000 x 8 / 16 = 5000
  // pixels.
  MouseMotion(10000, 10000);
  EXPECT_EQ(Where(), (Position{1023, 767}));
  MouseMotion(-10000, -10000);
  EXPECT_EQ(Where(), (Position{0, 0}));
}

TEST_F(MouseDriver, ButtonsAreAMask) {
  const int masks[] = {0, 1, 2, 4, 3, 5, 6, 7, 0};
  for (int mask : masks) {
    MouseButtonState(mask);
    EXPECT_EQ(Call(3).bx, mask);
  }
  MouseButtonState(1);
  Call(0);
  EXPECT_EQ(Call(3).bx, 1) << "a reset does not lift a held button";
}

TEST_F(MouseDriver, PointerCounterShowsOnlyAtZero) {
  // The reset leaves the counter at -1. Function 1 raises it to 0 and no further, so the second
  // call changes nothing; two calls of function 2 bring it to -2, and it then takes two calls of
  // function 1 to show the pointer again.
  const struct {
    int16_t function;
    bool shown;
  } steps[] = {{1, true}, {1, true}, {2, false}, {2, false}, {1, false}, {1, true}, {0, false}};
  for (const auto& step : steps) {
    Call(step.function);
    EXPECT_EQ(MousePointerShown(), step.shown) << "after function " << step.function;
  }
}

TEST_F(MouseDriver, RatioBelowOneActsAsOne) {
  // Both values are taken as 1, which also avoids a division by zero: one mickey then moves 1 x 8
  // / 1 = 8 pixels.
  Call(0x0F, 0, -3);
  MouseMotion(1, 1);
  EXPECT_EQ(Where(), (Position{520, 392}));
}

}  // namespace
