// The mouse and keyboard modules over the emulated driver and the live
// shift state, with the input fed by a headless script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/input_source.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "support/input/keys.h"
#include "support/input/mouse.h"

namespace {

TEST(MapKey, MapsTheNavigationAndFunctionKeysAndLeavesEveryOtherCode) {
  // Input -> result; every code not listed maps to itself.
  const std::pair<int, int> kMapped[] = {
      {59, 101}, {60, 102}, {61, 103}, {62, 104}, {63, 105}, {64, 106}, {65, 107}, {66, 108}, {67, 109},
      {68, 110}, {72, 8},   {80, 2},   {75, 4},   {77, 6},   {71, 7},   {73, 9},   {79, 1},   {81, 3},
      {82, 0},   {83, 11},  {8, 108},  {9, 109},
  };
  for (int code = 0; code < 256; ++code) {
    int expected = code;
    for (const auto& [input, result] : kMapped)
      if (input == code) expected = result;
    EXPECT_EQ(MapKey(static_cast<uint8_t>(code)), expected) << code;
  }
}

TEST(MapKey, LettersShareTheArrowCodes) {
  EXPECT_EQ(MapKey('H'), 8);
  EXPECT_EQ(MapKey('P'), 2);
  EXPECT_EQ(MapKey('K'), 4);
  EXPECT_EQ(MapKey('M'), 6);
  EXPECT_EQ(MapKey('A'), 107);
  EXPECT_EQ(MapKey('D'), 110);
  EXPECT_EQ(MapKey(8), 108) << "Backspace is not Up";
  EXPECT_EQ(MapKey(0), 0);
  EXPECT_EQ(MapKey(13), 13);
  EXPECT_EQ(MapKey(27), 27);
}

// Opens the headless input with the script; the modules read it as they
// poll. Scripts that move the mouse wait first, so the set-up is done.
class InputModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  }
  void TearDown() override {
    CloseDisplay();
    CloseScreen();
    std::remove(scriptPath_.c_str());
  }
  void Script(const std::string& lines) {
    CloseDisplay();
    std::ofstream(scriptPath_) << lines << "wait 1000\n";
    setenv("TRAK_SCRIPT", scriptPath_.c_str(), 1);
    std::string whyNot;
    ASSERT_TRUE(OpenDisplay("test", &whyNot)) << whyNot;
  }
  std::string scriptPath_ = "/tmp/trak-input-" + std::to_string(getpid()) + ".script";
};

TEST_F(InputModulesTest, ShiftCtrlAndAltAreReadLive) {
  struct Case {
    const char* held;
    bool right, left, shift, ctrl, alt;
  };
  const Case cases[] = {
      {"", false, false, false, false, false},
      {"hold rshift\n", true, false, true, false, false},
      {"hold lshift\n", false, true, true, false, false},
      {"hold lshift rshift\n", true, true, true, false, false},
      {"hold ctrl\n", false, false, false, true, false},
      {"hold alt\n", false, false, false, false, true},
      {"hold ctrl alt\n", false, false, false, true, true},
      {"hold lshift\nrelease lshift\n", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Script(c.held);
    for (int poll = 0; poll < 4; ++poll) RightShiftDown();  // lets the script's lines run
    EXPECT_EQ(RightShiftDown(), c.right);
    EXPECT_EQ(LeftShiftDown(), c.left);
    EXPECT_EQ(ShiftDown(), c.shift);
    EXPECT_EQ(CtrlDown(), c.ctrl);
    EXPECT_EQ(AltDown(), c.alt);
  }
}

TEST_F(InputModulesTest, MouseMovesByMickeysTimesEightOverTheRatio) {
  Script("wait 100\nmove 30 15\nwait 10\nmove 1 1\nwait 10\nmove 1 1\nwait 10\nmove 2 2\n");
  MouseSetup(0, 0, 1023, 767, 30, 15);
  MouseSetPosition(100, 100);
  while (MouseX() == 100) {
  }
  EXPECT_EQ(MouseX(), 108);
  EXPECT_EQ(MouseY(), 108);
  // Four more mickeys are 32/30 and 32/15 pixels: the fractions are kept.
  for (int poll = 0; poll < 200; ++poll) MouseX();
  EXPECT_EQ(MouseX(), 109);
  EXPECT_EQ(MouseY(), 110);
}

TEST_F(InputModulesTest, MouseIsKeptInItsRange) {
  Script("wait 100\nmove -5000 5000\n");
  MouseSetup(10, 20, 100, 200, 8, 8);
  MouseSetPosition(5, 500);
  EXPECT_EQ(MouseX(), 10);
  EXPECT_EQ(MouseY(), 200);
  MouseSetPosition(50, 50);
  for (int poll = 0; poll < 2000 && MouseX() == 50; ++poll) {
  }
  EXPECT_EQ(MouseX(), 10);
  EXPECT_EQ(MouseY(), 200);
}

TEST_F(InputModulesTest, SetupResetsTheDriverFirst) {
  Script("");
  MouseSetup(0, 0, 1023, 767, 30, 30);
  MouseCall(1);
  EXPECT_TRUE(MousePointerShown());
  MouseSetPosition(40, 40);
  MouseSetup(0, 0, 1023, 767, 30, 30);
  EXPECT_FALSE(MousePointerShown()) << "the reset hides the driver's pointer";
  EXPECT_NE(MouseX(), 40) << "the position is the reset position until one is set";
  EXPECT_NE(MouseY(), 40);
}

TEST_F(InputModulesTest, ButtonsAreAMask) {
  Script("wait 10\ndown left\nwait 10\ndown right\nwait 10\nup left\nwait 10\ndown middle\nwait 10\nup right\n");
  MouseReset();
  const int expected[] = {1, 3, 2, 6, 4};
  int seen = 0;
  int last = 0;
  for (int poll = 0; poll < 2000 && seen < 5; ++poll) {
    int buttons = MouseButtons();
    if (buttons != last) {
      EXPECT_EQ(buttons, expected[seen]) << seen;
      ++seen;
      last = buttons;
    }
  }
  EXPECT_EQ(seen, 5);
}

}  // namespace
