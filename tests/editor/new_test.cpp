// New (F4, N): the question, and both answers.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/editor_scenario.h"

namespace {

// Two segments, 40 pixels right and 40 down from the cursor's start (511, 383).
std::string DrawTwoSegments() { return "key Space\nwait 300\n" + MoveBy(40, 0) + MoveBy(0, 40) + "key Space\nwait 300\n"; }

// Samples the middle of each segment that DrawTwoSegments leaves: (531, 383) on the line from x
// 511 to 551, and (551, 403) on the line from y 383 to 423. 255 is the colour the editor starts
// with. One missing segment is enough for false.
bool SegmentsShown(const ScreenShot& shot) { return shot.At(531, 383) == 255 && shot.At(551, 403) == 255; }

TEST(New, QuestionNamesTheFileAndWhetherItWasSaved) {
  struct Case {
    const char* name;
    std::string before;
    const char* question;
  };
  const Case cases[] = {
      {"nothing changed", "",
       "Vynulovat vsetky hodnoty v NONAME.TRP, /subor bol ulozeny/?     ANO-[A,Y,ENTER]      Nie-[N,ESC]"},
      {"unsaved segments", DrawTwoSegments(),
       "Vynulovat vsetky hodnoty v NONAME.TRP, /subor este nebol ulozeny/?     ANO-[A,Y,ENTER]      Nie-[N,ESC]"},
  };
  for (const Case& c : cases) {
    // Both keys must lead to the same question; the closing Esc answers no, so the script does not
    // end with the question still open.
    for (const char* key : {"n", "F4"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + key);
      EditorFolder folder;
      EditorRun run = RunEditing(folder, c.before + "key " + key + "\nwait 100\nshot asked.png\nkey Esc\nwait 100");
      const std::string question = c.question;
      EXPECT_EQ(MessageShown(run.Shot("asked.png"), question), question);
    }
  }
}

// Drawing is already off when the question opens, because DrawTwoSegments ends with a second
// Space. A Space that got through would therefore show as Draw:1.
TEST(New, NoKeepsTheTrackAndOtherKeysAreIgnoredMeanwhile) {
  for (const char* answer : {"n", "N", "Esc"}) {
    SCOPED_TRACE(answer);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, DrawTwoSegments() + "key n\nwait 100\nkey x\nkey 1\nkey Space\nwait 100\n"
                                           "shot waiting.png\nkey " + answer + "\nwait 100\nshot kept.png\n"
                                           "key r\nwait 300\nshot redrawn.png");
    EXPECT_EQ(MessageShown(run.Shot("waiting.png"), "Vynulovat"), "Vynulovat") << "still asking";
    const ScreenShot& kept = run.Shot("kept.png");
    const std::string joke = "Ale ja som to uz vymazal, nevadi?...... (vtip)";
    EXPECT_EQ(MessageShown(kept, joke), joke);
    // The origin element plus the two drawn segments.
    EXPECT_EQ(StatusField(kept, 520, 9), "T_Cislo:3");
    EXPECT_EQ(StatusField(kept, 380, 7), "Saved:0");
    EXPECT_EQ(StatusField(kept, 325, 6), "Draw:0") << "the Space typed during the question did nothing";
    // Checked after R, which repaints the screen, so the lines must come from the kept track and
    // not from pixels left over from the drawing.
    EXPECT_TRUE(SegmentsShown(run.Shot("redrawn.png")));
  }
}

TEST(New, YesEmptiesTheTripOnTheSamePictureAndNameAndKeepsItUnsaved) {
  // F7 is not among the keys the question names, but it counts as yes: its extended key code, 65,
  // is also the code of the letter A.
  for (const char* answer : {"Enter", "a", "Y", "F7"}) {
    SCOPED_TRACE(answer);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, DrawTwoSegments() + "key n\nwait 100\nkey " + answer + "\nwait 300\n"
                                           "shot new.png\nkey F10\nwait 100\nshot quit.png\nkey Esc\nwait 300");
    const ScreenShot& shot = run.Shot("new.png");
    const std::string done = "No, dorbe, zacinas znovu na cistom stole";
    EXPECT_EQ(MessageShown(shot, done), done);
    // The origin element remains in an emptied trip, so the count falls from 3 to 1, not to 0.
    EXPECT_EQ(StatusField(shot, 520, 9), "T_Cislo:1");
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
    EXPECT_EQ(StatusField(shot, 720, 20, 237), "File_Name:NONAME.TRP");
    EXPECT_FALSE(SegmentsShown(shot));
    // SegmentsShown is false even if only one line is gone, so this also requires the picture's
    // own colour where the first segment ran.
    EXPECT_EQ(shot.At(531, 383), BandColour(531, 383)) << "the same picture, painted again";
    EXPECT_EQ(ReadTextAt(shot, 10, 30, 28, 55), "[K] pocet Kilometrov (Km): 0");
    // Still unsaved, so the quit request offers the save dialog.
    const std::string prompt = "Ulozit hodnoty do suboru (ESC - zrusit): ";
    // The prompt shows that quitting acts on the unsaved state, beyond the Saved:0 in the status
    // line. The script's last Esc cancels it.
    EXPECT_EQ(MessageShown(run.Shot("quit.png"), prompt), prompt);
  }
}

}  // namespace
