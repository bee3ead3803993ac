// The editor from its first line of output: the banner, the component check,
// the missing-display stop, and the main loop's cursor with snapping and axis
// holding, all through the real program run headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/folder_watch.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_text.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kBanner = {"", "TRAKO 0.1 beta testovacia verzia", "", "kontrolujem sucasti..."};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A run with no display and no headless mode: a program that tried to open a
// window would end with the missing-display line instead.
const std::vector<EnvSetting> kNoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"TRAK_HEADLESS", std::nullopt}};

TEST(EditorStartup, MissingComponentStopsBeforeGraphicsWithExitZero) {
  struct Case {
    std::string missing;
    std::vector<std::string> checkLines;
  };
  const Case cases[] = {
      {"TRAKO.EXE", {" - TRAKO.EXE...?", " --- Chyba subor TRAKO.EXE, dalej cesta nemozna"}},
      {"TRAKO.PAL", {" - TRAKO.EXE...OK!", " - TRAKO.PAL...?", " --- Chyba subor TRAKO.PAL, dalej cesta nemozna"}},
      {"TRAKO_A.DAT",
       {" - TRAKO.EXE...OK!", " - TRAKO.PAL...OK!", " - TRAKO_A.DAT...?",
        " --- Chyba subor TRAKO_A.DAT, dalej cesta nemozna"}},
      {"TRAKO_B.DAT",
       {" - TRAKO.EXE...OK!", " - TRAKO.PAL...OK!", " - TRAKO_A.DAT...OK!", " - TRAKO_B.DAT...?",
        " --- Chyba subor TRAKO_B.DAT, dalej cesta nemozna"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    TestFolder folder;
    fs::remove(folder.path / c.missing);
    // Run the build's own program file, so the copy in the folder may be the one missing.
    ProgramRun run = RunProgramIn(folder.path, (ProgramFolder() / "TRAKO.EXE").string(), kNoDisplay);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutLines(), Concat(kBanner, c.checkLines));
  }
}

TEST(EditorStartup, WithoutADisplaySaysSoInOneLineAndFails) {
  TestFolder folder;
  ProgramRun run = RunProgramIn(folder.path, "TRAKO.EXE", kNoDisplay);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_FALSE(run.hung);
  std::vector<std::string> lines = run.OutLines();
  std::vector<std::string> expectedStart =
      Concat(kBanner, {" - TRAKO.EXE...OK!", " - TRAKO.PAL...OK!", " - TRAKO_A.DAT...OK!", " - TRAKO_B.DAT...OK!"});
  ASSERT_EQ(lines.size(), expectedStart.size() + 1) << run.out << run.err;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), expectedStart);
  const std::string& reason = lines.back();
  EXPECT_NE(reason.find("display"), std::string::npos) << reason;
  EXPECT_NE(reason.find("TRAK_HEADLESS=1"), std::string::npos) << reason;
  EXPECT_EQ(run.err.find("SDL"), std::string::npos) << run.err;
}

TEST(EditorMainLoop, StartsWithTheCursorInTheMiddleAndTheWelcome) {
  EditorFolder folder;  // over the test picture, so the cursor point's own colour is known
  EditorRun run = RunEditing(folder, "wait 100\nshot start.png");
  const ScreenShot& shot = run.Shot("start.png");
  CursorPlace place = CursorOnScreen(shot);
  EXPECT_EQ(place.x, 511);
  EXPECT_EQ(place.y, 383);
  // The ring: colour 250 at radius 13 between black rings at 12 and 14, crossed
  // by a black dotted cross from -13 to +12 that leaves the centre unpainted.
  EXPECT_EQ(shot.At(511 + 13, 383), 250);
  EXPECT_EQ(shot.At(511, 383 + 13), 250);
  EXPECT_EQ(shot.At(511 + 9, 383 + 9), 250);
  EXPECT_EQ(shot.At(511 - 13, 383), 0) << "the cross starts on the ring";
  EXPECT_EQ(shot.At(511 + 14, 383), 0);
  EXPECT_EQ(shot.At(511 + 12, 383), 0);
  EXPECT_EQ(shot.At(511, 383), BandColour(511, 383)) << "the cursor point itself shows the picture";
  // The welcome message on the message bar.
  const std::string welcome = "--- Vytaj pri praci s Editorom Trakov.  (haha)";
  EXPECT_TRUE(TextShownAt(shot, 5, 20, welcome, 250)) << DescribeTextAt(shot, 5, 20, welcome, 250);
  // The corner pointer runs green from the top-right corner towards the cursor.
  EXPECT_EQ(shot.At(1023, 0), 83);
  EXPECT_EQ(shot.At(923, 74), 83);
}

TEST(EditorMainLoop, ShiftSnapsToTheTenPixelGridAndReleaseGoesOnFromThere) {
  // Ratio 30: 23 mickeys move 6 pixels, -522 mickeys move 139 pixels up,
  // so the mouse goes from the centre (511, 383) to (517, 244).
  std::vector<ScreenShot> shots = RunEditorWithShots(
      "move 23 -522\nwait 100\nshot free.png\n"
      "hold lshift\nwait 100\nshot snapped.png\n"
      "release lshift\nwait 100\nmove 30 0\nwait 100\nshot released.png",
      {"free.png", "snapped.png", "released.png"});
  ASSERT_EQ(shots.size(), 3u);
  CursorPlace free = CursorOnScreen(shots[0]);
  EXPECT_EQ(free.x, 517);
  EXPECT_EQ(free.y, 244);
  CursorPlace snapped = CursorOnScreen(shots[1]);
  EXPECT_EQ(snapped.x, 510);
  EXPECT_EQ(snapped.y, 240);
  // On release the mouse was put back at (510, 240); 30 mickeys move it 8 pixels.
  CursorPlace released = CursorOnScreen(shots[2]);
  EXPECT_EQ(released.x, 518);
  EXPECT_EQ(released.y, 240);
}

TEST(EditorMainLoop, AltHoldsXAndCtrlHoldsY) {
  // From (511, 383): with Alt the cursor's x stays while the mouse moves,
  // and y follows it on the grid; with Ctrl it is the other way round.
  std::vector<ScreenShot> shots = RunEditorWithShots(
      "hold alt\nwait 100\nmove 150 150\nwait 100\nshot alt.png\nrelease alt\nwait 100\n"
      "hold ctrl\nwait 100\nmove 150 150\nwait 100\nshot ctrl.png\n"
      "hold alt\nwait 100\nmove 150 150\nwait 100\nshot both.png\nrelease alt ctrl\nwait 100",
      {"alt.png", "ctrl.png", "both.png"});
  ASSERT_EQ(shots.size(), 3u);
  // Alt: x held at 511; the mouse went to y 383 + 40 = 423, snapped to 420.
  CursorPlace alt = CursorOnScreen(shots[0]);
  EXPECT_EQ(alt.x, 511);
  EXPECT_EQ(alt.y, 420);
  // Released at (511, 420); Ctrl: y held at 420, x snapped from 511 + 40 = 551 to 550.
  CursorPlace ctrl = CursorOnScreen(shots[1]);
  EXPECT_EQ(ctrl.x, 550);
  EXPECT_EQ(ctrl.y, 420);
  // Ctrl and Alt together hold both.
  CursorPlace both = CursorOnScreen(shots[2]);
  EXPECT_EQ(both.x, 550);
  EXPECT_EQ(both.y, 420);
}

TEST(EditorMainLoop, CursorIsKeptInTheDrawingArea) {
  std::vector<ScreenShot> shots = RunEditorWithShots(
      // One axis at a time: a correction puts the mouse back at the corrected
      // point, so motion that arrives between the editor's reads of x and y
      // in that pass is lost, as it was with the driver.
      "move -3000 0\nwait 100\nmove 0 -3000\nwait 100\nshot corner.png\n"
      "move 6000 0\nwait 100\nmove 0 6000\nwait 100\nshot far.png",
      {"corner.png", "far.png"});
  ASSERT_EQ(shots.size(), 2u);
  CursorPlace corner = CursorOnScreen(shots[0]);
  EXPECT_EQ(corner.x, 22);
  EXPECT_EQ(corner.y, 50);
  const std::string stop = "--- Dalej s mysou uz nepohnes...";
  EXPECT_TRUE(TextShownAt(shots[0], 5, 20, stop, 250)) << DescribeTextAt(shots[0], 5, 20, stop, 250);
  // Past the bottom the cursor is set to y 735 although the bound tested is 730.
  CursorPlace far = CursorOnScreen(shots[1]);
  EXPECT_EQ(far.x, 1000);
  EXPECT_EQ(far.y, 735);
}

TEST(EditorMainLoop, CtrlF10EndsTheProgramAndRemovesTheScreenFile) {
  // The screen file is made in the private folder XDG_RUNTIME_DIR/trak; the
  // folder's record of names made and removed shows that it was there during
  // the run and is gone.
  TestFolder folder;
  const fs::path runtime = folder.root / "runtime";
  const fs::path screenFolder = runtime / "trak";
  fs::create_directories(screenFolder);
  FolderWatch watch;
  std::string why;
  ASSERT_TRUE(watch.Start(screenFolder, &why)) << why;
  ProgramRun run = RunHeadless(folder, "TRAKO.EXE", MouseReadyWait() + kEditorNewTrip + "wait 50\nkey ctrl+F10\n",
                               {{"XDG_RUNTIME_DIR", runtime.string()}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<FolderEvent> events = watch.Events();
  ASSERT_EQ(events.size(), 2u) << "the screen file made, then removed";
  EXPECT_TRUE(events[0].created);
  EXPECT_EQ(events[0].name.rfind("screen-", 0), 0u) << events[0].name;
  EXPECT_FALSE(events[1].created);
  EXPECT_EQ(events[1].name, events[0].name);
  EXPECT_TRUE(fs::is_empty(screenFolder));
}

}  // namespace
