// The message bar: "--- " and the text at (5, 20) in colour 250, on a black
// bar across the screen from y 18 to 28 that takes the previous message away.
#include "support/shared/message_bar.h"

#include <string>

#include "platform/draw.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/shared/screen_fixture.h"

namespace {

using MessageBar = OnScreenTest;

// The longer message goes first, so any of its letters left standing to the right of the short one
// would show up as non-black pixels.
TEST_F(MessageBar, ShowsTheTextAfterThreeDashesAndClearsTheLongerOneBefore) {
  SetTextStyle(Font::Default, kHorizontal, 1);
  ShowMessage("Mys si posun na lubovolne miesto, potom stlac prave tlacitko...");
  ShowMessage("Bye - Bye");
  ScreenShot shot = ShotOfScreen();
  // 4 characters of dashes and space plus 9 of text make 13, each 8 pixels wide: the text fills x
  // 5 to 108, and the loop below wants black everywhere else on the bar.
  const std::string shown = "--- Bye - Bye";
  EXPECT_TRUE(TextShownAt(shot, 5, 20, shown, 250)) << DescribeTextAt(shot, 5, 20, shown, 250);
  for (int y = 18; y <= 28; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (x < 5 || x >= 5 + 8 * 13 || y < 20 || y > 27) {
        ASSERT_EQ(shot.At(x, y), 0) << x << "," << y;
      }
  for (int x = 0; x < kScreenWidth; ++x) {
    EXPECT_EQ(shot.At(x, 17), kBackdrop) << x;
    EXPECT_EQ(shot.At(x, 29), kBackdrop) << x;
  }
}

// Clearing paints the bar black over the full width; it does not bring back what the screen held
// there before.
TEST_F(MessageBar, ClearingLeavesTheBarBlack) {
  SetTextStyle(Font::Default, kHorizontal, 1);
  ShowMessage("Kreslenie - ZAPNUTE");
  ClearMessage();
  for (int y = 18; y <= 28; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(At(x, y), 0) << x << "," << y;
  EXPECT_EQ(At(0, 17), kBackdrop);
  EXPECT_EQ(At(1023, 29), kBackdrop);
}

}  // namespace
