// The blinking cursors of the two text fields as a user watches them: the
// screen at moments a quarter of a cycle apart, on the virtual clock. Each
// block shows for about half a second and hides for about half a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/shot_box.h"

namespace {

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

std::string ShotName(int time) { return "at" + std::to_string(time) + ".png"; }

TEST(Blink, EachFieldsBlockShowsAndHidesAboutOnceASecond) {
  struct Field {
    const char* name;
    const char* key;
    int left, top, right, bottom;  // the block
    int colour;
  };
  const Field fields[] = {
      // The distance field holds "0"; its block stands after it, a
      // character wide and one row taller.
      {"one-line field", "k", 234, 30, 241, 38, 253},
      // The note entry's block is the font's solid glyph at the cursor, in
      // the current colour.
      {"note entry", "w", 511, 383, 518, 390, 255},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, std::string("key ") + field.key + "\n" + ShotsAt({250, 750, 1250, 1750}) +
                                           "key Esc\nwait 50\n");
    const int cells = (field.right - field.left + 1) * (field.bottom - field.top + 1);
    for (int time : {250, 750, 1250, 1750}) {
      SCOPED_TRACE(time);
      const int shownColour = time % 1000 == 250 ? field.colour : 0;
      EXPECT_EQ(CountOfColour(run.Shot(ShotName(time)), shownColour, field.left, field.top, field.right, field.bottom),
                cells);
    }
  }
}

TEST(Blink, TheHiddenBlockShowsTheCharacterUnderIt) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key k\nwait 50\nkey Left\n" + ShotsAt({250, 750}) + "key Esc\nwait 50\n");
  EXPECT_EQ(CountOfColour(run.Shot(ShotName(250)), 253, 226, 30, 233, 38), 72);
  const ScreenShot& hidden = run.Shot(ShotName(750));
  EXPECT_TRUE(TextShownAt(hidden, 226, 30, "0", 253)) << DescribeTextAt(hidden, 226, 30, "0", 253);
}

}  // namespace
