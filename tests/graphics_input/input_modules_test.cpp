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
#include "tests/harness/temp_folder.h"

namespace {

// The numeric keypad, row by row, with the navigation key on each digit and
// the BIOS scan codes of those keys: the scan codes run along the rows (71,
// 72, 73 over 75, 76, 77 over 79, 80, 81; 76 is the keypad's 5, no navigation
// key), Ins (82) and Del (83) below.
//
//   7 Home 71   8 Up   72   9 PgUp 73
//   4 Left 75   5      76   6 Right 77
//   1 End  79   2 Down 80   3 PgDn 81
//   0 Ins  82               . Del  83 (mapped to 11)
int KeypadDigitOf(int scanCode) {
  if (scanCode == 82) return 0;
  if (scanCode == 83) return 11;
  const int row = (scanCode - 71) / 4, column = (scanCode - 71) % 4;
  if (scanCode < 71 || scanCode > 81 || column == 3 || scanCode == 76) return -1;
  return 7 - 3 * row + column;
}

TEST(MapKey, MapsEveryCodeByTheKeyItStandsFor) {
  for (int code = 0; code < 256; ++code) {
    int expected = code;  // every code not named below is returned unchanged
    if (code >= 59 && code <= 68) expected = 100 + (code - 58);  // F1..F10: 100 + the key's number
    if (KeypadDigitOf(code) >= 0) expected = KeypadDigitOf(code);
    if (code == 8) expected = 108;  // Backspace: the code of F8
    if (code == 9) expected = 109;  // Tab: the code of F9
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
  }
  void Script(const std::string& lines) {
    CloseDisplay();
    std::ofstream(scriptPath_) << lines << "wait 1000\n";
    setenv("TRAK_SCRIPT", scriptPath_.c_str(), 1);
    std::string whyNot;
    ASSERT_TRUE(OpenDisplay("test", &whyNot)) << whyNot;
  }
  TempFolder folder_;
  std::string scriptPath_ = (folder_.path / "input.script").string();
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
