// The player's title-screen cycle: the trip list with its Km column, the
// playback ended by each of its keys and the list back again, and the ways
// out of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace {

TEST(PlayerCycle, TitleScreenShowsTheListWithTheKmColumnAndEscLeaves) {
  TestFolder folder;
  ScenarioRun scenario = RunScenario(folder, "TRAKPL.EXE", "wait 100\nshot title.png\nkey Esc\n", {"title.png"});
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
  EXPECT_EQ(scenario.run.OutLines(), Lines({kBanner, kChecksPassed, kClosingLines}));
  const ScreenShot& shot = scenario.shots.at(0);
  const std::string titles =
      "Meno suboru    Velkost   Datum a cas vzniku    Pozadie        Poznamka k suboru      Km";
  EXPECT_TRUE(TextShownAt(shot, 100, 185, titles, 253)) << DescribeTextAt(shot, 100, 185, titles, 253);
  // The chosen row stands on the highlight bar.
  EXPECT_TRUE(TextShownAt(shot, 100, 200, "vylet.trp", 253)) << DescribeTextAt(shot, 100, 200, "vylet.trp", 253);
  EXPECT_EQ(shot.At(85, 203), 55);
  // The icons: A at (10, 680), B at (940, 680), 60 x 40 each, and the two
  // stroke-font texts in their colours above and between them.
  int iconPixels = 0, titlePixels = 0, versionPixels = 0;
  for (int y = 560; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const int colour = shot.At(x, y);
      bool inIcon = y >= 680 && y < 720 && ((x >= 10 && x < 70) || (x >= 940 && x < 1000));
      if (inIcon && (colour == 179 || colour == 255)) ++iconPixels;
      if (colour == 58) ++titlePixels;
      if (colour == 215) ++versionPixels;
    }
  EXPECT_GT(iconPixels, 200);
  EXPECT_GT(titlePixels, 500);
  EXPECT_GT(versionPixels, 300);
}

TEST(PlayerCycle, EveryStopKeyReturnsToTheTitleScreen) {
  struct Case {
    std::string name;
    std::string stop;  // script line(s) that end the playback
  };
  const Case cases[] = {
      {"Esc", "key Esc"},
      {"F10", "key F10"},
      {"Alt-X", "key alt+x"},
      {"Ctrl-Q answered A", "key ctrl+q\nwait 50\nkey A"},
      {"Ctrl-Q answered Y", "key ctrl+q\nwait 50\nkey y"},
      {"Ctrl-Q answered Enter", "key ctrl+q\nwait 50\nkey Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolder folder(RowTrip(20));
    ScenarioRun scenario = RunScenario(folder.folder, "TRAKPL.EXE",
                                       "key Enter\nwait 200\n" + c.stop + "\nwait 200\nshot back.png\nkey Esc\n",
                                       {"back.png"});
    EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
    EXPECT_EQ(scenario.run.OutLines(), Lines({kBanner, kChecksPassed, kClosingLines}));
    // The title screen again, with the list waiting for a choice.
    const ScreenShot& shot = scenario.shots.at(0);
    EXPECT_TRUE(TextShownAt(shot, 100, 200, "t.trp", 253)) << DescribeTextAt(shot, 100, 200, "t.trp", 253);
    EXPECT_TRUE(TextShownAt(shot, 5, 20, "--- Vyber si subor, ktory sa ma nacitat", 250))
        << DescribeTextAt(shot, 5, 20, "--- Vyber si subor, ktory sa ma nacitat", 250);
  }
}

TEST(PlayerCycle, CtrlF10AndClosingTheWindowLeaveAtOnce) {
  const std::string help = "F10, Alt-X, Ctrl-Q - ukoncit program";
  const std::string question =
      "--- Ukoncit program?  /inak od posledneho zapisu si neurobil zmeny/   ANO-[A,Y,ENTER]      Nie-[N,ESC]";
  struct Case {
    std::string name;
    std::string leave;      // script lines after the trip list has come
    std::string shownText;  // what the screen last showed, at (x, y) in the colour
    int x, y, colour;
    int markerElement;  // where the marker stands at the end, 0: not looked at
  };
  const Case cases[] = {
      {"Ctrl-F10 in the playback", "key Enter\nwait 200\nkey ctrl+F10", "Cislo:", 110, 10, 255, 0},
      {"closed in the trip list", "close", "t.trp", 100, 200, 253, 0},
      {"closed in the playback", "key Enter\nwait 200\nclose", "Cislo:", 110, 10, 255, 0},
      {"closed on the help page", "key Enter\nwait 200\nkey F1\nwait 50\nclose", help, 367, 120, 255, 0},
      {"closed at the quit question", "key Enter\nwait 200\nkey ctrl+q\nwait 50\nclose", question, 5, 20, 250, 0},
      // The jump is drawn to its end before the close is taken.
      {"closed during a jump", "key Enter\nwait 200\nkey Space\nwait 50\nkey 0\nclose", "Cislo:", 110, 10, 255, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolder folder(RowTrip(20));
    ScenarioRun scenario = RunScenario(folder.folder, "TRAKPL.EXE", "wait 100\n" + c.leave + "\n");
    EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
    EXPECT_EQ(scenario.run.OutLines(), Lines({kBanner, kChecksPassed, kClosingLines}));
    ASSERT_TRUE(scenario.ended);
    EXPECT_TRUE(TextShownAt(scenario.endShot, c.x, c.y, c.shownText, c.colour))
        << DescribeTextAt(scenario.endShot, c.x, c.y, c.shownText, c.colour);
    if (c.markerElement != 0) {
      EXPECT_EQ(ElementOfMarker(scenario.endShot, 20), c.markerElement);
    }
  }
}

TEST(PlayerCycle, CtrlQAnsweredNoKeepsPlaying) {
  PlayerFolder folder(RowTrip(100));
  ScenarioRun scenario = PlayScript(folder,
                                    "wait 200\nkey ctrl+q\nwait 100\nshot asked.png\nkey N\nwait 20\nshot answered.png\n"
                                    "wait 300\nshot later.png",
                                    {"asked.png", "answered.png", "later.png"});
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
  const std::string question =
      "--- Ukoncit program?  /inak od posledneho zapisu si neurobil zmeny/   ANO-[A,Y,ENTER]      Nie-[N,ESC]";
  EXPECT_TRUE(TextShownAt(scenario.shots[0], 5, 20, question, 250))
      << DescribeTextAt(scenario.shots[0], 5, 20, question, 250);
  const std::string no = "--- No vydis, pokracuj pekne dalej! - ROME WAS NOT BUILT IN ONE DAY!";
  EXPECT_TRUE(TextShownAt(scenario.shots[1], 5, 20, no, 250)) << DescribeTextAt(scenario.shots[1], 5, 20, no, 250);
  // The marker went on walking at speed 1 from where the question stopped it.
  int asked = ElementOfMarker(scenario.shots[0], 100);
  int later = ElementOfMarker(scenario.shots[2], 100);
  EXPECT_GT(asked, 1);
  EXPECT_GT(later, asked + 10) << asked;
  EXPECT_TRUE(StatusShows(scenario.shots[2], 360, "Step: 1.00")) << StatusAt(scenario.shots[2], 360, 10);
}

}  // namespace
