// The yes-or-no question and the quit question: answers typed into the key
// buffer, the message bar read back off the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/shared/quit_question.h"
#include "support/shared/yes_no.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/platform_draw/draw_fixture.h"

namespace {

using QuestionTest = DrawTest;

// The one character code as the key buffer holds it.
std::string Code(uint8_t code) { return std::string(1, static_cast<char>(code)); }

TEST_F(QuestionTest, EachAnswerKeyAnswersAndNothingAfterItIsRead) {
  struct Case {
    std::string name;
    std::string codes;  // typed ahead; the answer is the first answer key
    bool yes;
  };
  const Case cases[] = {
      {"Enter", Code(kKeyEnter), true},
      {"A", "A", true},
      {"a", "a", true},
      {"Y", "Y", true},
      {"y", "y", true},
      {"Esc", Code(kKeyEscape), false},
      {"N", "N", false},
      {"n", "n", false},
      // The scan code of F7 is 65, the code of "A".
      {"F7", ExtendedKeyCodes(kScanF7), true},
      // The scan code of Shift-F6 is 89, "Y"; Alt-F7 is 110, "n" upper-cased.
      {"Shift-F6", ExtendedKeyCodes(89), true},
      {"Alt-F7", ExtendedKeyCodes(110), false},
      {"other keys first",
       "xq1" + Code(kKeySpace) + Code(kKeyTab) + ExtendedKeyCodes(kScanF1) + ExtendedKeyCodes(kScanUp) + "n", false},
      {"other keys then yes", "bzZ+y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropTypedKeys();
    PushKeyCodes(c.codes + "N");
    EXPECT_EQ(AskYesNo(), c.yes);
    // Only the trailing N is left: the question read up to its answer.
    ASSERT_EQ(KeystrokesWaiting(), 1);
    EXPECT_EQ(ReadKey(), 'N');
  }
}

TEST_F(QuestionTest, ConfirmQuitSaysGoodbyeOnYes) {
  PushKeyCodes("Y");
  EXPECT_TRUE(ConfirmQuit());
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 5, 20, "--- Bye - Bye", 250)) << DescribeTextAt(shot, 5, 20, "--- Bye - Bye", 250);
  // The question is gone: the bar holds nothing after the goodbye.
  EXPECT_TRUE(TextShownAt(shot, 5 + 8 * 13, 20, std::string(50, ' '), 250));
}

TEST_F(QuestionTest, ConfirmQuitEncouragesOnNo) {
  PushKeyCodes(Code(kKeyEscape));
  EXPECT_FALSE(ConfirmQuit());
  ScreenShot shot = ShotOfScreen();
  const std::string expected = "--- No vydis, pokracuj pekne dalej! - ROME WAS NOT BUILT IN ONE DAY!";
  EXPECT_TRUE(TextShownAt(shot, 5, 20, expected, 250)) << DescribeTextAt(shot, 5, 20, expected, 250);
}

}  // namespace
