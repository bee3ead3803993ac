// The editor's one-line field and note entry, called directly on the headless
// screen with the keys typed ahead into the key buffer: what they return and
// what they leave on the screen.
#include <gtest/gtest.h>

#include <string>

#include "editor/text_fields.h"
#include "platform/keyboard.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/shot_box.h"
#include "tests/platform_draw/draw_fixture.h"

namespace {

using TextFields = DrawTest;

// Key codes as the keyboard buffer holds them.
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kTab = "\t";
const std::string kBackspace = "\b";
const std::string kCtrlY = "\x19";
const std::string kLeft("\0\x4b", 2);
const std::string kRight("\0\x4d", 2);
const std::string kHome("\0\x47", 2);
const std::string kEnd("\0\x4f", 2);
const std::string kUp("\0\x48", 2);
const std::string kDown("\0\x50", 2);
const std::string kDel("\0\x53", 2);

std::string Typed(const std::string& initial, const std::string& codes, int x = 226, int y = 30) {
  DropTypedKeys();
  PushKeyCodes(codes);
  return EditLine(static_cast<int16_t>(x), static_cast<int16_t>(y), 253, initial);
}

// A picture under the field: a box of one colour.
void Paint(int left, int top, int right, int bottom, int colour) {
  SetFillStyle(colour);
  Bar(left, top, right, bottom);
}

// The cursor block: one character cell and the row below it, solid.
bool BlockAt(const ScreenShot& shot, int x, int y, int colour) {
  return CountOfColour(shot, colour, x, y, x + 7, y + 8) == 8 * 9;
}

TEST_F(TextFields, EditLineReturnsTheEditedTextOnEnterAndEscOnEscape) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  struct Case {
    const char* name;
    std::string initial;
    std::string codes;
    std::string result;
  };
  const Case cases[] = {
      {"Enter at once", "123", kEnter, "123"},
      {"Escape whatever was typed", "123", "45" + kBackspace + "x" + kEsc, "ESC"},
      {"ESC typed and Enter", "", "ESC" + kEnter, "ESC"},
      {"typed at the end", "ab", "cd" + kEnter, "abcd"},
      {"Left twice inserts before the last two", "abc", kLeft + kLeft + "X" + kEnter, "aXbc"},
      {"Left stops at the start", "abc", kHome + kLeft + "X" + kEnter, "Xabc"},
      {"Right stops at the end", "abc", kRight + "X" + kEnter, "abcX"},
      {"Home and End", "abc", kHome + "X" + kEnd + "Y" + kEnter, "XabcY"},
      {"Up goes to the start, Down to the end", "abc", kUp + "X" + kDown + "Y" + kEnter, "XabcY"},
      {"Backspace at the end", "abc", kBackspace + kEnter, "ab"},
      {"Backspace in the middle", "abc", kLeft + kBackspace + kEnter, "ac"},
      {"Backspace at the start changes nothing", "abc", kHome + kBackspace + kEnter, "abc"},
      {"Delete at the start", "abc", kHome + kDel + kEnter, "bc"},
      {"Delete at the end changes nothing", "abc", kDel + kEnter, "abc"},
      {"one Tab on 20 characters reaches 7", twenty, kHome + kTab + "1" + kEnter, "ABCDEF1GHIJKLMNOPQRST"},
      {"two Tabs reach 13", twenty, kHome + kTab + kTab + "2" + kEnter, "ABCDEFGHIJKL2MNOPQRST"},
      {"three Tabs reach the end", twenty, kHome + kTab + kTab + kTab + "3" + kEnter, twenty + "3"},
      {"Tab on 8 characters goes to the end", "ABCDEFGH", kHome + kTab + "x" + kEnter, "ABCDEFGHx"},
      {"Ctrl+Y empties the text", "abcde", kCtrlY + "x" + kEnter, "x"},
      {"Ctrl+Y then Enter", "abcde", kCtrlY + kEnter, ""},
      // Alt-] sends 0 and 27, Alt-= (on some layouts) 0 and 13: an extended key
      // whose second code is Escape's or Enter's ends the field as they do.
      {"extended 27 ends as Escape", "abc", std::string("\0\x1b", 2), "ESC"},
      {"extended 13 ends as Enter", "abc", "d" + std::string("\0\x0d", 2), "abcd"},
      // Second codes are upper-cased before they are mapped: 0, "k" is 0, "K",
      // the Left arrow's code.
      {"a lower-case second code moves as its capital", "abc", std::string("\0k", 2) + "X" + kEnter, "abXc"},
      {"other extended keys do nothing", "abc", std::string("\0\x3b", 2) + kEnter, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Typed(c.initial, c.codes), c.result);
    EXPECT_EQ(KeystrokesWaiting(), 0);
  }
}

TEST_F(TextFields, EditLineHoldsAtMost255Characters) {
  const std::string full(255, 'a');
  // At the end of a full text the key is lost.
  EXPECT_EQ(Typed(full, "b" + kEnter, 10, 100), full);
  // Inserted into a full text, the last character drops out.
  EXPECT_EQ(Typed(full, kHome + "b" + kEnter, 10, 100), "b" + std::string(254, 'a'));
  EXPECT_EQ(Typed(full, kLeft + "b" + kEnter, 10, 100), std::string(254, 'a') + "b");
  // A longer initial text is held to 255.
  EXPECT_EQ(Typed(std::string(300, 'c'), kEnter, 10, 100), std::string(255, 'c'));
}

TEST_F(TextFields, EditLineLeavesItsFieldWithTheCursorBlockShown) {
  EXPECT_EQ(Typed("12", "3" + kEnter), "123");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 226, 30, "123", 253)) << DescribeTextAt(shot, 226, 30, "123", 253);
  // The block stands after the text, as wide as a character and one row
  // taller; nothing else of the field's colour is on the screen.
  EXPECT_TRUE(BlockAt(shot, 250, 30, 253));
  EXPECT_EQ(CountOfColour(shot, 253, 0, 0, kMaxX, kMaxY), CountOfColour(shot, 253, 226, 30, 249, 37) + 8 * 9);
}

TEST_F(TextFields, EditLineBlanksWhatItRemoves) {
  struct Case {
    const char* name;
    std::string codes;
    std::string shown;  // at (226, 30), then the block after it
  };
  const Case cases[] = {
      {"Backspace", kBackspace + kBackspace + kEnter, "abc"},
      {"Delete", kHome + kDel + kDel + kEnd + kEnter, "cde"},
      {"Ctrl+Y", kCtrlY + kEnter, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The field stands on a picture: what it blanks turns black.
    Paint(200, 20, 400, 50, 120);
    Typed("abcde", c.codes);
    ScreenShot shot = ShotOfScreen();
    const int end = 226 + 8 * static_cast<int>(c.shown.size());
    EXPECT_TRUE(TextShownAt(shot, 226, 30, c.shown, 253)) << DescribeTextAt(shot, 226, 30, c.shown, 253);
    EXPECT_TRUE(BlockAt(shot, end, 30, 253));
    // Where "abcde" stood beyond the text and its block: black, no letter left.
    EXPECT_EQ(CountOfColour(shot, 253, end + 8, 30, 226 + 40, 37), 0);
    EXPECT_EQ(CountOfColour(shot, 0, end + 8, 30, 226 + 40, 38), (226 + 40 - end - 7) * 9);
    ClearDevice();
  }
}

TEST_F(TextFields, EditLineBlocksTheCharacterUnderTheCursor) {
  // Esc: the field ends with the block shown over the "b" it stands on.
  EXPECT_EQ(Typed("abc", kLeft + kLeft + kEsc), "ESC");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 226, 30, "a", 253));
  EXPECT_TRUE(BlockAt(shot, 234, 30, 253));
  EXPECT_TRUE(TextShownAt(shot, 242, 30, "c", 253));
}

TEST_F(TextFields, AFieldThatGrowsPastTheRightEdgeMovesTo10And20PixelsLower) {
  // At x 900, 14 characters reach x 1012, within the largest x - 10; the
  // 15th passes it.
  EXPECT_EQ(Typed("ABCDEFGHIJKLMN", "O" + kLeft + "x" + kEnd + kEnter, 900, 300), "ABCDEFGHIJKLMNxO");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 10, 320, "ABCDEFGHIJKLMNxO", 253))
      << DescribeTextAt(shot, 10, 320, "ABCDEFGHIJKLMNxO", 253);
  // The first picture stays where it was.
  EXPECT_TRUE(TextShownAt(shot, 900, 300, "ABCDEFGHIJKLMN", 253)) << DescribeTextAt(shot, 900, 300, "ABCDEFGHIJKLMN", 253);
  // The cursor block is drawn in the new place only.
  EXPECT_TRUE(BlockAt(shot, 10 + 8 * 16, 320, 253));
}

TEST_F(TextFields, AFieldThatFitsStaysWhereItIs) {
  EXPECT_EQ(Typed("ABCDEFGHIJKLM", "N" + kEnter, 900, 300), "ABCDEFGHIJKLMN");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 900, 300, "ABCDEFGHIJKLMN", 253));
  EXPECT_EQ(CountOfColour(shot, 253, 0, 310, kMaxX, kMaxY), 0);
}

// --- EditNoteText ---

std::string Note(const std::string& codes, int x = 100, int y = 200) {
  DropTypedKeys();
  PushKeyCodes(codes);
  return EditNoteText(static_cast<int16_t>(x), static_cast<int16_t>(y), 47);
}

TEST_F(TextFields, EditNoteTextReturnsEverythingTypedOnEscape) {
  struct Case {
    const char* name;
    std::string codes;
    std::string result;
  };
  const Case cases[] = {
      {"Escape at once", kEsc, ""},
      {"one line", "Most" + kEsc, "Most"},
      {"Enter stays as a line break", "A" + kEnter + kEsc, "A\r"},
      {"two lines", "ab" + kEnter + "cd" + kEsc, "ab\rcd"},
      {"Backspace removes the last character", "abc" + kBackspace + kEsc, "ab"},
      {"Backspace after Enter does nothing", "ab" + kEnter + kBackspace + kBackspace + "c" + kEsc, "ab\rc"},
      {"Backspace on an empty text does nothing", kBackspace + "x" + kEsc, "x"},
      {"Backspace empties a line but not the break", "a" + kEnter + "b" + kBackspace + kBackspace + kEsc, "a\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Note(c.codes), c.result);
    ClearDevice();
  }
}

TEST_F(TextFields, EditNoteTextWritesTheCharactersWhereTheyAreTypedOnBlackCells) {
  Paint(80, 180, 300, 240, 120);
  EXPECT_EQ(Note("ab" + kEnter + "cd" + kEsc), "ab\rcd");
  ScreenShot shot = ShotOfScreen();
  // Enter and Escape are written as the font's glyphs for 13 and 27.
  EXPECT_TRUE(TextShownAt(shot, 100, 200, "ab\r", 47)) << DescribeTextAt(shot, 100, 200, "ab\r", 47);
  EXPECT_TRUE(TextShownAt(shot, 100, 209, "cd\x1b", 47)) << DescribeTextAt(shot, 100, 209, "cd\x1b", 47);
  // Each cell was blanked by the hidden block before its character came.
  EXPECT_EQ(CountOfColour(shot, 120, 100, 200, 123, 207), 0);
  EXPECT_EQ(CountOfColour(shot, 120, 100, 209, 123, 216), 0);
  // Beyond them the picture is untouched.
  EXPECT_EQ(CountOfColour(shot, 120, 124, 200, 300, 207), (300 - 124 + 1) * 8);
}

TEST_F(TextFields, EditNoteTextBackspaceBlanksTheRemovedCharacterOnly) {
  EXPECT_EQ(Note("abc" + kBackspace + kEsc), "ab");
  ScreenShot shot = ShotOfScreen();
  // The Escape glyph stands where the c was.
  EXPECT_TRUE(TextShownAt(shot, 100, 200, "ab\x1b", 47)) << DescribeTextAt(shot, 100, 200, "ab\x1b", 47);
  // Backspace on an empty text draws nothing; Escape writes its glyph.
  ClearDevice();
  EXPECT_EQ(Note(kBackspace + kEsc), "");
  shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 100, 200, "\x1b", 47));
  EXPECT_EQ(CountOfColour(shot, 47, 0, 0, kMaxX, kMaxY), CountOfColour(shot, 47, 100, 200, 107, 207));
}

TEST_F(TextFields, ALineThatPassesTheRightEdgeWrapsWithALineBreakAfterTheCharacter) {
  // From x 990 the cells stand at 990, 998, 1006, 1014: the character typed
  // at 1014 (past the largest x - 10) is drawn there, and a line break
  // follows it, which Backspace cannot remove.
  EXPECT_EQ(Note("abcd" + kBackspace + "e" + kBackspace + "f" + kEsc, 990, 300), "abcd\rf");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 990, 300, "abcd", 47)) << DescribeTextAt(shot, 990, 300, "abcd", 47);
  // The next line: e was removed (blanked), f stands at its place, then Escape.
  EXPECT_TRUE(TextShownAt(shot, 990, 309, "f\x1b", 47)) << DescribeTextAt(shot, 990, 309, "f\x1b", 47);
}

}  // namespace
