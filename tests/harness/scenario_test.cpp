// The script helpers of the scenarios: the cursor moves land exactly where
// asked when the lines they make are fed to the real mouse driver, and shot
// lines are sent beside the program folder.
#include "tests/harness/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "platform/input_source.h"
#include "platform/mouse_interrupt.h"
#include "platform/screen.h"

namespace {

class MoveCursorScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    ASSERT_TRUE(OpenDisplay("test", &whyNot)) << whyNot;
  }
  void TearDown() override {
    CloseDisplay();
    CloseScreen();
  }
  // The driver as the editor sets it up: reset, the whole screen, one ratio.
  static void SetUpDriver(int ratio, int x, int y) {
    MouseRequest(kMouseReset);
    MouseRequest(kMouseHorizontalRange, 0, 1023);
    MouseRequest(kMouseVerticalRange, 0, 767);
    MouseRequest(kMouseRatio, static_cast<int16_t>(ratio), static_cast<int16_t>(ratio));
    MouseRequest(kMouseSetPosition, static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
  // Feeds a "move DX DY" line to the driver; returns where it stands then.
  static std::pair<int, int> Feed(const std::string& line) {
    int dx = 0, dy = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "move %d %d\n", &dx, &dy), 2) << line;
    MouseMotion(dx, dy);
    MouseRegisters state = MouseRequest(kMouseState);
    return {state.cx, state.dx};
  }
};

TEST_F(MoveCursorScriptTest, OneMoveFromTheResetLandsOnThePoint) {
  struct Case {
    int fromX, fromY, toX, toY, ratio;
  };
  const Case cases[] = {
      {511, 383, 517, 244, 30}, {511, 383, 22, 50, 30},  {511, 383, 1000, 735, 30}, {511, 383, 512, 382, 30},
      {511, 383, 511, 383, 30}, {100, 700, 101, 699, 8}, {0, 0, 1023, 767, 100},    {900, 20, 3, 766, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toX) + "," + std::to_string(c.toY) + " ratio " + std::to_string(c.ratio));
    SetUpDriver(c.ratio, c.fromX, c.fromY);
    EXPECT_EQ(Feed(MoveCursorScript(c.fromX, c.fromY, c.toX, c.toY, c.ratio)), std::make_pair(c.toX, c.toY));
  }
}

TEST_F(MoveCursorScriptTest, MovesFollowingOneAnotherStayExactWithTheFractionKept) {
  const std::pair<int, int> path[] = {{517, 244}, {516, 245}, {22, 50}, {23, 51}, {1000, 735},
                                      {999, 734}, {511, 383}, {514, 380}, {510, 387}};
  SetUpDriver(30, 511, 383);
  MouseFraction fraction;
  std::pair<int, int> at = {511, 383};
  for (const auto& to : path) {
    SCOPED_TRACE(std::to_string(to.first) + "," + std::to_string(to.second));
    EXPECT_EQ(Feed(MoveCursorScript(at.first, at.second, to.first, to.second, 30, &fraction)), to);
    at = to;
  }
}

TEST_F(MoveCursorScriptTest, TheEditorsFirstMoveIsTheOneUsersMake) {
  // 23 mickeys are 6.13 pixels at ratio 30, -522 are -139.2: the fractions stay.
  EXPECT_EQ(MoveCursorScript(511, 383, 517, 244), "move 23 -522\n");
  EXPECT_EQ(MoveCursorScript(511, 383, 511, 383), "move 0 0\n");
}

TEST_F(MoveCursorScriptTest, ARatioWithNoExactMoveIsRefused) {
  // At ratio 1 every mickey moves 8 pixels.
  EXPECT_THROW(MoveCursorScript(0, 0, 3, 0, 1), std::invalid_argument);
  EXPECT_EQ(MoveCursorScript(0, 0, 16, 8, 1), "move 2 1\n");
}

TEST(ScriptWithShots, SendsEachShotBesideTheProgramFolder) {
  TestFolder folder;
  EXPECT_EQ(ScriptWithShots(folder, "wait 100\nshot a.png\nkey Esc\nshot b.png"),
            "wait 100\nshot " + (folder.root / "a.png").string() + "\nkey Esc\nshot " +
                (folder.root / "b.png").string() + "\n");
  EXPECT_EQ(MouseReadyWait(), "wait 100\n");
}

}  // namespace
