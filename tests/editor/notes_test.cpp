// Placing notes with W on the editing screen: the entry at the cursor, the
// 2-character minimum, the 50-character cut, the message, the anchor that
// puts a redrawn note right after its segment, and the 50-note limit. The
// cursor of a new trip stands at (511, 383) and the colour is 255.
#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_font.h"
#include "tests/editor/editor_scenario.h"
#include "tests/harness/shot_box.h"

namespace {

std::string NotesShown(const ScreenShot& shot) { return StatusField(shot, 630, 9); }
std::string SavedShown(const ScreenShot& shot) { return StatusField(shot, 380, 7); }

// A redrawn note's character: the glyph in its colour, and its shadow one
// pixel right and down in colour 0 wherever the glyph itself does not lie.
bool ShadowedGlyphAt(const ScreenShot& shot, int x, int y, char character, int colour) {
  const uint8_t code = static_cast<uint8_t>(character);
  auto set = [code](int column, int row) {
    return column >= 0 && column < 8 && row >= 0 && row < 8 && BitmapGlyphPixel(code, column, row);
  };
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column) {
      if (set(column, row) && shot.At(x + column, y + row) != colour) return false;
      if (!set(column, row) && set(column - 1, row - 1) && shot.At(x + column, y + row) != 0) return false;
    }
  return true;
}

// The cursor moved off the note, so its ring does not cover the redrawn
// note, and the screen redrawn.
const std::string kAwayAndRedraw = MoveBy(0, 100) + "key r\nwait 500\nshot redrawn.png\n";

TEST(Notes, ANoteOfFewerThanTwoCharactersIsRefused) {
  struct Case {
    const char* name;
    std::string keys;
  };
  const Case cases[] = {
      {"Escape at once", "key Esc\n"},
      {"one letter", "key A\nkey Esc\n"},
      {"a letter removed again", "key A\nkey B\nkey Backspace\nkey Esc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, "key w\nwait 50\n" + c.keys + "wait 50\nshot refused.png\n");
    const ScreenShot& shot = run.Shot("refused.png");
    EXPECT_EQ(MessageShown(shot, "Poznamka neplatna..."), "Poznamka neplatna...");
    EXPECT_EQ(NotesShown(shot), "P_Cislo:0");
    EXPECT_EQ(SavedShown(shot), "Saved:1");
  }
}

TEST(Notes, ALetterAndEnterMakeANoteOfTwoCharacters) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key w\nwait 50\nshot asked.png\nkey A\nkey Enter\nwait 50\nshot typing.png\n"
                                     "key Esc\nwait 50\nshot placed.png\n" + kAwayAndRedraw);
  const std::string asked = "Napis text,  ENTER - dalsi riadok,   ESC - koniec vkladania";
  EXPECT_EQ(MessageShown(run.Shot("asked.png"), asked), asked);

  // While it is typed: the letter where the cursor stood, the glyph of Enter
  // after it, and the block cursor at the start of the next line, 9 pixels
  // lower, on the picture whose cursor ring was taken away.
  const ScreenShot& typing = run.Shot("typing.png");
  EXPECT_TRUE(TextShownAt(typing, 511, 383, "A\r", 255)) << DescribeTextAt(typing, 511, 383, "A\r", 255);
  EXPECT_EQ(CountOfColour(typing, 255, 511, 392, 518, 399), 64) << "the block cursor";
  EXPECT_EQ(typing.At(511, 410), BandColour(511, 410)) << "no cursor ring below the note";

  const ScreenShot& placed = run.Shot("placed.png");
  const std::string said = "Poznamka vlozena:   X:511 Y:383 Farba:255 Text: A\r";
  EXPECT_EQ(MessageShown(placed, said), said);
  EXPECT_EQ(NotesShown(placed), "P_Cislo:1");
  EXPECT_EQ(SavedShown(placed), "Saved:0");

  // Redrawn from the trip: one character further right, with its shadow;
  // the line break draws nothing.
  const ScreenShot& redrawn = run.Shot("redrawn.png");
  EXPECT_TRUE(ShadowedGlyphAt(redrawn, 519, 383, 'A', 255));
  EXPECT_EQ(CountOfColour(redrawn, 255, 527, 383, 540, 391), 0) << "nothing after the A";
}

TEST(Notes, ANoteOf60CharactersIsStoredCutTo50AndTheMessageShowsAll60) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += static_cast<char>('A' + i % 26);
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key w\nwait 50\ntext \"" + sixty + "\"\nkey Esc\nwait 50\nshot placed.png\n" +
                                     kAwayAndRedraw);
  const std::string said = "Poznamka vlozena:   X:511 Y:383 Farba:255 Text: " + sixty;
  EXPECT_EQ(MessageShown(run.Shot("placed.png"), said), said);
  // The redrawn note: its first 50 characters from x 519, nothing after.
  const ScreenShot& redrawn = run.Shot("redrawn.png");
  EXPECT_TRUE(GlyphsShown(redrawn, 519, 383, sixty.substr(0, 50), 255));
  EXPECT_EQ(CountOfColour(redrawn, 255, 519 + 8 * 50, 383, 519 + 8 * 60, 390), 0);
}

TEST(Notes, ANoteTypedAcrossTheRightEdgeWrapsAndKeepsItsLines) {
  // From x 931 the cells stand 8 pixels apart; the one at 1019 passes the
  // largest x - 10, so the line breaks after the twelfth character.
  EditorFolder folder;
  EditorRun run = RunEditing(folder, MoveBy(420, 0) + "key w\nwait 50\ntext \"ABCDEFGHIJKLMN\"\nkey Esc\n"
                                     "wait 50\nshot placed.png\n" + kAwayAndRedraw);
  const std::string said = "Poznamka vlozena:   X:931 Y:383 Farba:255 Text: ABCDEFGHIJKL\rMN";
  EXPECT_EQ(MessageShown(run.Shot("placed.png"), said), said);
  EXPECT_TRUE(GlyphsShown(run.Shot("redrawn.png"), 939, 392, "MN", 255));
}

// A note placed on an empty trip belongs to the origin element and lies
// under the segment drawn later; one placed after the segment lies over it.
// The segment runs through the note's glyph rows 3 to 5, where the note's
// shadow shows black unless the segment covers it.
TEST(Notes, TheAnchorPutsARedrawnNoteRightAfterTheSegmentDrawnBeforeIt) {
  const std::string placeNote = "key w\nwait 50\ntext \"AB\"\nkey Esc\nwait 50\n";
  const std::string down4 = MoveBy(0, 4);
  const std::string drawSegment = "key Space\nwait 300\n" + MoveBy(100, 0) + "key Space\nwait 300\n";
  struct Case {
    const char* name;
    std::string body;
    bool noteOnTop;
  };
  const Case cases[] = {
      {"note first", placeNote + down4 + drawSegment, false},
      {"segment first", down4 + drawSegment + MoveBy(-100, -4) + placeNote, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, c.body + "key r\nwait 500\nshot redrawn.png\n");
    const ScreenShot& shot = run.Shot("redrawn.png");
    EXPECT_EQ(StatusField(shot, 520, 9), "T_Cislo:2");
    EXPECT_EQ(NotesShown(shot), "P_Cislo:1");
    // The segment's rows 386..388 across the redrawn note at 519..534.
    const int black = CountOfColour(shot, 0, 519, 386, 535, 388);
    if (c.noteOnTop) {
      EXPECT_GT(black, 0);
    } else {
      EXPECT_EQ(black, 0);
      EXPECT_EQ(CountOfColour(shot, 255, 519, 386, 535, 388), 17 * 3);
    }
  }
}

TEST(Notes, TheFiftyFirstNoteIsRefusedBeforeAnythingIsTyped) {
  std::string body;
  for (int i = 0; i < 50; ++i) body += "key w\nwait 50\nkey A\nkey B\nkey Esc\nwait 50\n";
  body += "shot fifty.png\nkey r\nwait 500\nkey w\nwait 50\nshot refused.png\n";
  EditorFolder folder;
  EditorRun run = RunEditing(folder, body);
  EXPECT_EQ(StatusField(run.Shot("fifty.png"), 630, 10), "P_Cislo:50");
  const ScreenShot& refused = run.Shot("refused.png");
  const std::string said = "Viac ako 50 poznamok sa uz nezmesti...";
  EXPECT_EQ(MessageShown(refused, said), said);
  EXPECT_EQ(StatusField(refused, 630, 10), "P_Cislo:50");
  // No entry began: no block cursor where the cursor stands.
  EXPECT_EQ(CountOfColour(refused, 255, 511, 383, 518, 390), 0);
}

}  // namespace
