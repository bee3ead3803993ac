// The player from its first line of output: the banner, the check of its two
// component files, the title screen with its titles and icons, the stop when
// an icon file cannot be read, and the closing lines; through the real
// program run headless in a copy of the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/scenario.h"
#include "support/trip/trip_file.h"
#include "tests/harness/shot_box.h"
#include "tests/player/player_fixtures.h"

namespace fs = std::filesystem;

namespace {

// A run with no display and no headless mode: a program that tried to open a
// window would end with the missing-display line instead.
const std::vector<EnvSetting> kNoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"TRAK_HEADLESS", std::nullopt}};

TEST(PlayerStartup, AMissingComponentStopsBeforeGraphicsWithExitZero) {
  struct Case {
    std::string missing;
    std::vector<std::string> checkLines;
  };
  const Case cases[] = {
      {"TRAKPL.EXE", {" - TRAKPL.EXE...?", " --- Chyba subor TRAKPL.EXE, dalej cesta nemozna"}},
      {"TRAKPL.PAL", {" - TRAKPL.EXE...OK!", " - TRAKPL.PAL...?", " --- Chyba subor TRAKPL.PAL, dalej cesta nemozna"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    TestFolder folder;
    fs::remove(folder.path / c.missing);
    // The build's own program file, so the copy in the folder may be the one missing.
    ProgramRun run = RunProgramIn(folder.path, (ProgramFolder() / "TRAKPL.EXE").string(), kNoDisplay);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutLines(), Lines({kBanner, c.checkLines}));
  }
}

TEST(PlayerStartup, TheIconFilesAreNoComponentsOfTheCheck) {
  // Without either icon file the check passes; the graphics start next, and
  // with no display that is where the program stops.
  TestFolder folder;
  fs::remove(folder.path / "TRAKPL_A.DAT");
  fs::remove(folder.path / "TRAKPL_B.DAT");
  ProgramRun run = RunProgramIn(folder.path, "TRAKPL.EXE", kNoDisplay);
  std::vector<std::string> lines = run.OutLines();
  ASSERT_EQ(lines.size(), 7u) << run.out << run.err;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), Lines({kBanner, kChecksPassed}));
  EXPECT_NE(lines[6].find("TRAK_HEADLESS=1"), std::string::npos) << lines[6];
  EXPECT_NE(run.exitCode, 0);
}

TEST(PlayerStartup, AnIconFileThatCannotBeReadStopsTheTitleScreenWithExitCode255) {
  struct Case {
    std::string file;
    std::string bytes;  // what the file holds; none: it is removed
    bool remove;
    ShotBox iconA;      // what stands of icon A when the program ends
  };
  const Case cases[] = {
      {"TRAKPL_A.DAT", "", true, ShotBox{}},
      {"TRAKPL_B.DAT", std::string(2399, '\x02'), false, ShotBox{10, 680, 69, 719}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestFolder folder;
    if (c.remove) {
      fs::remove(folder.path / c.file);
    } else {
      std::ofstream(folder.path / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
    }
    ScenarioRun scenario = RunScenario(folder, "TRAKPL.EXE", "key Esc\n");
    EXPECT_EQ(scenario.run.exitCode, 255) << scenario.run.err;
    EXPECT_EQ(scenario.run.OutLines(), Lines({kBanner, kChecksPassed, {c.file + " - nenesiel som!"}}));
    ASSERT_TRUE(scenario.ended);
    // The frame of the icon box is the one colour of TRAKPL_A.DAT's border.
    EXPECT_EQ(BoxOfColour(scenario.endShot, 255, 0, 600, 300, 767), c.iconA);
    EXPECT_TRUE(BoxOfColour(scenario.endShot, 255, 900, 600, 1023, 767).Empty()) << "icon B is not drawn";
  }
}

// The title screen as the player leaves it in a folder without trip files:
// there is nothing to choose, so the screen stands as the title drew it, but
// for the message bar at the top.
class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path))
      if (entry.path().extension() == ".TRP") fs::remove(entry.path());
    // A palette of the player's own, unlike the editor's, to see which is loaded.
    std::string palette = FileBytes(folder_.path / "TRAKPL.PAL");
    ASSERT_EQ(palette.size(), 768u);
    for (char& value : palette) value = static_cast<char>(63 - value);
    std::ofstream(folder_.path / "TRAKPL.PAL", std::ios::binary | std::ios::trunc) << palette;
    scenario_ = RunScenario(folder_, "TRAKPL.EXE", "key Esc\n");
    ASSERT_TRUE(scenario_.ended) << scenario_.run.out << scenario_.run.err;
    shot_ = scenario_.endShot;
  }
  TestFolder folder_;
  ScenarioRun scenario_;
  ScreenShot shot_;
};

TEST_F(TitleScreen, TheMainTitleIsSansSerifNineInColour58Centred) {
  // The strokes of "Prehravac Trakov" in SansSerif 9 from y 580: size 10
  // would be larger, size 8 smaller, another text or place elsewhere.
  EXPECT_EQ(BoxOfColour(shot_, 58), (ShotBox{48, 583, 981, 657}));
}

TEST_F(TitleScreen, TheVersionTitleIsSmallTenInColour215Centred) {
  // "TRAKPL 0.1 beta testovacia verzia" in Small 10 from y 680.
  EXPECT_EQ(BoxOfColour(shot_, 215), (ShotBox{90, 680, 927, 714}));
}

// The icon of the file as the user sees it at (x, y): 60 columns of 40
// codes, code 0 black, code 2 colour 179, any other code colour 255.
void ExpectIconOf(const ScreenShot& shot, const fs::path& file, int x, int y) {
  const std::string codes = FileBytes(file);
  ASSERT_EQ(codes.size(), 2400u) << file;
  for (int c = 0; c < 60; ++c) {
    for (int r = 0; r < 40; ++r) {
      const int code = static_cast<unsigned char>(codes[40 * c + r]);
      const int colour = code == 0 ? 0 : code == 2 ? 179 : 255;
      ASSERT_EQ(shot.At(x + c, y + r), colour) << file.filename() << " column " << c << " row " << r;
    }
  }
}

TEST_F(TitleScreen, TheIconsOfThePlayersOwnFilesStandInTheBottomCorners) {
  ExpectIconOf(shot_, folder_.path / "TRAKPL_A.DAT", 10, 680);
  ExpectIconOf(shot_, folder_.path / "TRAKPL_B.DAT", 940, 680);
  // The two files differ, so neither icon stands in the other's place.
  EXPECT_NE(FileBytes(folder_.path / "TRAKPL_A.DAT"), FileBytes(folder_.path / "TRAKPL_B.DAT"));
}

TEST_F(TitleScreen, NothingElseIsDrawnBelowTheMessageBar) {
  auto inside = [](int x, int y, ShotBox box) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
  };
  const ShotBox drawn[] = {{48, 583, 981, 657}, {90, 680, 927, 714}, {10, 680, 69, 719}, {940, 680, 999, 719}};
  for (int y = 30; y < shot_.height; ++y) {
    for (int x = 0; x < shot_.width; ++x) {
      bool inDrawing = false;
      for (const ShotBox& box : drawn) inDrawing = inDrawing || inside(x, y, box);
      if (!inDrawing) {
        ASSERT_EQ(shot_.At(x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST_F(TitleScreen, ThePlayersPaletteIsLoaded) {
  // The shot's palette is the 6-bit palette file widened: its top 6 bits are the file's.
  ASSERT_NE(FileBytes(folder_.path / "TRAKPL.PAL"), FileBytes(folder_.path / "TRAKO.PAL"));
  const std::string palette = FileBytes(folder_.path / "TRAKPL.PAL");
  ASSERT_EQ(palette.size(), 768u);
  ASSERT_EQ(shot_.palette.size(), 768u);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(shot_.palette[i] >> 2, static_cast<unsigned char>(palette[i])) << i;
}

TEST_F(TitleScreen, EscapeEndsThePlayerWithItsClosingLines) {
  EXPECT_EQ(scenario_.run.exitCode, 0) << scenario_.run.err;
  EXPECT_EQ(scenario_.run.OutLines(), Lines({kBanner, kChecksPassed, kClosingLines}));
}

// The screen of a playback: the player's redraw runs the trip's picture,
// blacks out the bottom-right corner and draws the two icons of the player's
// own files into it. The trip has no track beyond its origin element, so
// nothing else is drawn there.
TEST(PlaybackScreen, TheRedrawPutsThePlayersIconsIntoTheBlackCorner) {
  TestFolder folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path))
    if (entry.path().extension() == ".TRP") fs::remove(entry.path());
  TripDocument trip;
  trip.backgroundName = "KRAJINA.EXE";
  ASSERT_TRUE(WriteTripFile(trip, (folder.path / "PRAZDNY.TRP").string()));
  ScenarioRun scenario =
      RunScenario(folder, "TRAKPL.EXE", "key Enter\nwait 500\nshot play.png\nkey Esc\nwait 100\nkey Esc\n", {"play.png"});
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.out << scenario.run.err;
  ASSERT_EQ(scenario.shots.size(), 1u);
  const ScreenShot& shot = scenario.shots[0];
  ExpectIconOf(shot, folder.path / "TRAKPL_A.DAT", 870, 715);
  ExpectIconOf(shot, folder.path / "TRAKPL_B.DAT", 940, 715);
  // Around the icons the corner box (863, 707)-(1023, 767) is black.
  for (int y = 707; y <= 767; ++y) {
    for (int x = 863; x <= 1023; ++x) {
      const bool onIcon = y >= 715 && y <= 754 && ((x >= 870 && x <= 929) || (x >= 940 && x <= 999));
      if (!onIcon) {
        ASSERT_EQ(shot.At(x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_NE(shot.At(862, 706), 0) << "the picture reaches the box";
}

}  // namespace
