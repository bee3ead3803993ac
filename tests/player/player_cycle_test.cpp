// The player's title-screen cycle: the trip list with its Km column, the
// playback ended by each of its keys and the list back again, and the ways
// out of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/trip/trip_file.h"
#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace fs = std::filesystem;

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

TEST(PlayerCycle, MoreThanThirtyTripsScrollInTheListAndTheLastOnePlays) {
  // T01.TRP .. T35.TRP on PLAIN.EXE, trip n 100 + n km long, written in an
  // order that is not that of their names (1, 14, 27, 5, 18, ...).
  PlayerFolder folder(RowTrip(20));
  fs::remove(folder.folder.path / "T.TRP");
  const auto number = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int k = 0; k < 35; ++k) {
    const int n = k * 13 % 35 + 1;
    TripDocument trip = RowTrip(20);
    trip.distanceKm = static_cast<uint16_t>(100 + n);
    ASSERT_TRUE(WriteTripFile(trip, (folder.folder.path / ("T" + number(n) + ".TRP")).string()));
  }
  std::string downs;
  for (int i = 1; i < 35; ++i) downs += "key Down\n";
  const std::string script = "wait 100\nshot list.png\n" + downs +
                             "wait 50\nshot last.png\nkey Enter\nwait 200\nshot playing.png\nkey ctrl+F10\n";
  ScenarioRun scenario =
      RunScenario(folder.folder, "TRAKPL.EXE", script, {"list.png", "last.png", "playing.png"});
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
  // The first 30 by name, the first one on the bar; nothing below them.
  const ScreenShot& list = scenario.shots.at(0);
  EXPECT_EQ(ReadTextAt(list, 100, 200, 7, 253), "t01.trp");
  for (int row = 2; row <= 30; ++row)
    EXPECT_EQ(ReadTextAt(list, 100, 190 + 10 * row, 7, 255), "t" + number(row) + ".trp") << "row " << row;
  EXPECT_EQ(ReadTextAt(list, 100, 500, 7, 255), "       ");
  // Down on the last row scrolled the list: T06 on top, T35 on the bar on the last row.
  const ScreenShot& last = scenario.shots.at(1);
  for (int row = 1; row <= 29; ++row)
    EXPECT_EQ(ReadTextAt(last, 100, 190 + 10 * row, 7, 255), "t" + number(row + 5) + ".trp") << "row " << row;
  EXPECT_EQ(ReadTextAt(last, 100, 490, 7, 253), "t35.trp");
  EXPECT_EQ(ReadTextAt(last, 780, 490, 3, 253), "135") << "its Km column";
  EXPECT_EQ(last.At(85, 493), 55);
  EXPECT_EQ(last.At(85, 483), 0);

  const ScreenShot& playing = scenario.shots.at(2);
  EXPECT_TRUE(TextShownAt(playing, 750, 10, "File_Name:T35.TRP", 237))
      << DescribeTextAt(playing, 750, 10, "File_Name:T35.TRP", 237);
  EXPECT_EQ(ReadTextAt(playing, 66, 50, 3, 55), "135") << "the Km of the details panel";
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
