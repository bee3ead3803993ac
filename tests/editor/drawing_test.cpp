// Drawing the route with the mouse: segments per step, the buttons, the
// drawing area, the corner pointer, and a full track.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/scenario.h"

namespace {

// The thick line's middle row and its neighbours at x, all in the colour.
bool ThickAcross(const ScreenShot& shot, int x, int y, int colour) {
  return shot.At(x, y - 1) == colour && shot.At(x, y) == colour && shot.At(x, y + 1) == colour;
}
bool ThickDown(const ScreenShot& shot, int x, int y, int colour) {
  return shot.At(x - 1, y) == colour && shot.At(x, y) == colour && shot.At(x + 1, y) == colour;
}

TEST(Drawing, ThreeStepsWithDrawingOnAppendThreeChainedSegments) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key Space\nwait 300\nshot on.png\n" + MoveBy(40, 0) + MoveBy(0, 40) +
                                         MoveBy(-40, 0) + "shot drawn.png\nkey r\nwait 300\nshot redrawn.png");
  const std::string on = "Kreslenie - ZAPNUTE";
  EXPECT_EQ(MessageShown(run.Shot("on.png"), on), on);
  EXPECT_EQ(StatusField(run.Shot("on.png"), 325, 6), "Draw:1");
  const ScreenShot& drawn = run.Shot("drawn.png");
  EXPECT_EQ(StatusField(drawn, 520, 9), "T_Cislo:4");
  EXPECT_EQ(StatusField(drawn, 380, 7), "Saved:0");
  EXPECT_EQ(CursorOnScreen(drawn, 224), (CursorPlace{511, 423})) << "the ring and rulers are red while drawing";
  // The redraw draws the track from its records: each segment starts where
  // the one before it ended, from the cursor's start at (511, 383).
  const ScreenShot& redrawn = run.Shot("redrawn.png");
  for (const ScreenShot* shot : {&drawn, &redrawn}) {
    EXPECT_TRUE(ThickAcross(*shot, 535, 383, 255));
    EXPECT_TRUE(ThickDown(*shot, 551, 403, 255));
    EXPECT_TRUE(ThickAcross(*shot, 535, 423, 255));
    EXPECT_EQ(shot->At(531, 403), BandColour(531, 403)) << "inside the three segments";
    EXPECT_EQ(shot->At(511, 403), BandColour(511, 403)) << "the stroke is not closed";
  }
}

TEST(Drawing, SpaceTypedAheadOfThePictureSwitchesDrawingOnOnceItIsShown) {
  // N, Enter and Space typed in one go: the picture's run in between keeps
  // the Space for the editing screen.
  EditorFolder folder;
  EditorRun run = RunEditor(folder, MouseReadyWait() + "keys n Enter Space\nwait 400\nshot typed.png\nkey ctrl+F10\n");
  const ScreenShot& shot = run.Shot("typed.png");
  const std::string on = "Kreslenie - ZAPNUTE";
  EXPECT_EQ(StatusField(shot, 325, 6), "Draw:1");
  EXPECT_EQ(MessageShown(shot, on), on);
}

TEST(Drawing, LeftClickSwitchesDrawingAndAppendsAZeroLengthSegmentWhenItWasOn) {
  struct Case {
    const char* name;
    const char* before;
    const char* segments;
    const char* draw;
    const char* message;
    int ringColour;
  };
  const Case cases[] = {
      {"drawing on", "key Space\nwait 300\n", "T_Cislo:2", "Draw:0", "Kreslenie - vypnute", 250},
      {"drawing off", "", "T_Cislo:1", "Draw:1", "Kreslenie - ZAPNUTE", 224},
  };
  // A held click, and a quick one pressed and let go within one poll (a
  // touchpad tap): it counts the same.
  for (const char* click : {"down left\nwait 50\nup left\n", "click left\n"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + click);
      EditorFolder folder;
      EditorRun run = RunEditing(folder, std::string(c.before) + click + "wait 50\nshot clicked.png");
      const ScreenShot& shot = run.Shot("clicked.png");
      EXPECT_EQ(StatusField(shot, 520, 9), c.segments);
      EXPECT_EQ(StatusField(shot, 325, 6), c.draw);
      EXPECT_EQ(MessageShown(shot, c.message), c.message);
      EXPECT_EQ(shot.At(511 + 13, 383), c.ringColour);
    }
  }
}

TEST(Drawing, ClicksMadeWhileAQuestionWaitsForItsKeyDoNothingAfterIt) {
  // Two right clicks while the start-anew question waits, then its answer:
  // the editing goes on as before, with the mouse its own (not freed, which
  // would wait for a third right click).
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key F4\nwait 100\ndown right\nwait 50\nup right\nwait 50\ndown right\n"
                                     "wait 50\nup right\nkey n\nwait 200\n" +
                                         MoveBy(20, 0) + "shot after.png");
  EXPECT_EQ(CursorOnScreen(run.Shot("after.png")), (CursorPlace{531, 383})) << "the cursor follows the mouse";
}

TEST(Drawing, RightClickFreesTheMouseUntilTheNextRightClick) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "down right\nwait 50\nup right\nwait 50\nshot freed.png\n"
                                     "move 300 300\nwait 50\nshot still.png\n"
                                     "down right\nwait 50\nup right\nwait 50\n" +
                                         MoveBy(20, 0) + "shot after.png");
  const std::string freed = "Mys si posun na lubovolne miesto, potom stlac prave tlacitko...";
  EXPECT_EQ(MessageShown(run.Shot("freed.png"), freed), freed);
  EXPECT_EQ(CursorOnScreen(run.Shot("still.png")), (CursorPlace{511, 383})) << "the cursor stays while the mouse moves";
  const ScreenShot& after = run.Shot("after.png");
  EXPECT_EQ(CursorOnScreen(after), (CursorPlace{531, 383})) << "it goes on from where it was";
  EXPECT_EQ(ReadTextAt(after, 0, 20, 70, 250), std::string(70, ' ')) << "the message is cleared";
}

TEST(Drawing, CursorIsClampedToTheDrawingAreaWithAMessage) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, MoveBy(0, -400) + "shot top.png\n" + MoveBy(0, 400) + MoveBy(0, 282) +
                                         "shot bottom.png");
  const std::string stop = "Dalej s mysou uz nepohnes...";
  const ScreenShot& top = run.Shot("top.png");
  EXPECT_EQ(MessageShown(top, stop), stop);
  EXPECT_EQ(StatusField(top, 60, 5), "Y: 50");
  EXPECT_EQ(CursorOnScreen(top), (CursorPlace{511, 50}));
  // From y 50 the mouse went 400 + 282 pixels down to y 732; the cursor is
  // put at 735, not at the tested bound 730.
  const ScreenShot& bottom = run.Shot("bottom.png");
  EXPECT_EQ(StatusField(bottom, 60, 5), "Y:735");
  EXPECT_EQ(CursorOnScreen(bottom), (CursorPlace{511, 735}));
  EXPECT_EQ(MessageShown(bottom, stop), stop);
}

TEST(Drawing, CornerPointerRunsFromTheTopRightCornerTowardsTheCursor) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "shot centre.png\n" + MoveBy(600, 0) + MoveBy(0, -400) + "shot corner.png");
  const ScreenShot& centre = run.Shot("centre.png");
  EXPECT_EQ(centre.At(923, 74), 83) << "(511, 383): 100 pixels long along x";
  EXPECT_EQ(centre.At(1023, 0), 83);
  const ScreenShot& corner = run.Shot("corner.png");
  EXPECT_EQ(CursorOnScreen(corner), (CursorPlace{1000, 50}));
  EXPECT_EQ(corner.At(977, 100), 83) << "(1000, 50): 100 pixels long along y";
  EXPECT_EQ(corner.At(1000, 50), 83) << "it runs on through the cursor's line";
  EXPECT_EQ(corner.At(923, 74), 0) << "the old pointer is gone";
  EXPECT_EQ(corner.At(973, 37), 0);
}

TEST(Drawing, FullTrackRefusesFurtherSegmentsWithAMessage) {
  EditorFolder folder;
  TripDocument full;
  full.backgroundName = "TEST.EXE";
  full.segmentCount = 4999;  // zero-length black segments at the origin
  WriteTrip(folder.path, "PLNA.TRP", full);
  EditorRun run = RunEditor(folder, "wait 100\nkey l\nwait 100\nkey Enter\nwait 300\nkey Space\nwait 300\n" +
                                        MoveBy(40, 0) + "shot last.png\n" + MoveBy(0, 40) +
                                        "shot refused.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  const ScreenShot& last = run.Shot("last.png");
  EXPECT_EQ(StatusField(last, 520, 12), "T_Cislo:5000");
  EXPECT_TRUE(ThickAcross(last, 535, 383, 255)) << "the 5000th element is drawn";
  const ScreenShot& refused = run.Shot("refused.png");
  EXPECT_EQ(StatusField(refused, 520, 12), "T_Cislo:5000");
  const std::string message = "Trasa je plna (5000 prvkov), dalsiu ciaru uz nepridam...";
  EXPECT_EQ(MessageShown(refused, message), message);
  EXPECT_EQ(refused.At(551, 403), BandColour(551, 403)) << "no line for a segment the trip cannot hold";
  EXPECT_EQ(CursorOnScreen(refused, 224), (CursorPlace{551, 423})) << "the cursor still moves";
}

}  // namespace
