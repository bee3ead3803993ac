// The blinking cursors of the two text fields as a user watches them: the
// screen at moments a quarter of a cycle apart, on the virtual clock. Each
// block shows for about half a second and hides for about half a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"

namespace {

int ColourCount(const ScreenShot& shot, int left, int top, int right, int bottom, int colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += shot.At(x, y) == colour;
  return count;
}

// Shots after the key that opened the field, at these virtual milliseconds.
std::string ShotsAt(const std::vector<int>& times) {
  std::string lines;
  int now = 0;
  for (int time : times) {
    lines += "wait " + std::to_string(time - now) + "\nshot at" + std::to_string(time) + ".png\n";
    now = time;
  }
  return lines;
}

TEST(Blink, TheFieldsBlockShowsAndHidesAboutOnceASecond) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key k\n" + ShotsAt({250, 750, 1250, 1750}) + "key Esc\nwait 50\n");
  // The distance field holds "0"; the block stands after it, 8 x 9 pixels.
  for (int time : {250, 1250}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(ColourCount(run.Shot("at" + std::to_string(time) + ".png"), 234, 30, 241, 38, 253), 72);
  }
  for (int time : {750, 1750}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(ColourCount(run.Shot("at" + std::to_string(time) + ".png"), 234, 30, 241, 38, 0), 72);
  }
}

TEST(Blink, TheHiddenBlockShowsTheCharacterUnderIt) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key k\nwait 50\nkey Left\n" + ShotsAt({250, 750}) + "key Esc\nwait 50\n");
  EXPECT_EQ(ColourCount(run.Shot("at250.png"), 226, 30, 233, 38, 253), 72);
  const ScreenShot& hidden = run.Shot("at750.png");
  EXPECT_TRUE(TextShownAt(hidden, 226, 30, "0", 253)) << DescribeTextAt(hidden, 226, 30, "0", 253);
}

TEST(Blink, TheNoteEntrysBlockShowsAndHidesAboutOnceASecond) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key w\n" + ShotsAt({250, 750, 1250, 1750}) + "key Esc\nwait 50\n");
  // The block is the font's solid glyph at the cursor, in the colour 255.
  for (int time : {250, 1250}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(ColourCount(run.Shot("at" + std::to_string(time) + ".png"), 511, 383, 518, 390, 255), 64);
  }
  for (int time : {750, 1750}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(ColourCount(run.Shot("at" + std::to_string(time) + ".png"), 511, 383, 518, 390, 0), 64);
  }
}

}  // namespace
