// The walk over the track: passes and wrapping, the speeds, the stepping
// keys, the notes' colours from pass to pass, the details and status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace {

// The elements the marker stood on in the shots, each run of equal ones
// once; 0 for a shot with the marker on none. Between two passes the box put
// back at the origin takes the left ruler with it for a moment: withoutGaps
// leaves such shots out.
std::vector<int> ElementsSeen(const std::vector<ScreenShot>& shots, int count, bool withoutGaps = false) {
  std::vector<int> seen;
  for (const ScreenShot& shot : shots) {
    int element = ElementOfMarker(shot, count);
    if (withoutGaps && element == 0) continue;
    if (seen.empty() || seen.back() != element) seen.push_back(element);
  }
  return seen;
}

std::string Joined(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + " ";
  return text;
}

// Each element of the sequence is the one before it stepped by `step`,
// wrapping from the last element to 1 and from 1 to the last.
bool StepsBy(const std::vector<int>& seen, int step, int count) {
  for (std::size_t i = 1; i < seen.size(); ++i) {
    int expected = (seen[i - 1] - 1 + step + count) % count + 1;
    if (seen[i] != expected) return false;
  }
  return true;
}

bool LineDrawn(const ScreenShot& shot, int k) { return shot.At(ElementX(k) + 6, ElementY(k)) == 224; }

TEST(PlayerPlayback, AtSpeedOneTheStatusLineCountsUpAndWrapsToOne) {
  ScenarioRun scenario = Play(RowTrip(5), ShotLines("s", 60), ShotNames("s", 60));
  std::vector<std::string> seen;
  for (const ScreenShot& shot : scenario.shots) {
    std::string cislo = StatusAt(shot, 110, 9);
    if (seen.empty() || seen.back() != cislo) seen.push_back(cislo);
  }
  // Whole passes: 1/5 .. 5/5, then 1/5 again.
  auto first = std::find(seen.begin(), seen.end(), "Cislo:1/5");
  ASSERT_NE(first, seen.end());
  std::vector<std::string> expected = {"Cislo:1/5", "Cislo:2/5", "Cislo:3/5", "Cislo:4/5", "Cislo:5/5", "Cislo:1/5"};
  ASSERT_GE(seen.end() - first, 6);
  EXPECT_EQ(std::vector<std::string>(first, first + 6), expected);
}

TEST(PlayerPlayback, SpeedMinusOneWalksBackAndWrapsToTheLastElement) {
  ScenarioRun scenario = Play(RowTrip(6), "key Down\nwait 20\n" + ShotLines("s", 80), ShotNames("s", 80));
  std::vector<int> seen = ElementsSeen(scenario.shots, 6, true);
  ASSERT_GE(seen.size(), 8u) << Joined(seen);
  EXPECT_TRUE(StepsBy(std::vector<int>(seen.begin() + 1, seen.end()), -1, 6)) << Joined(seen);
  // Past element 1 the walk goes on from 6.
  bool wrapped = false;
  for (std::size_t i = 2; i < seen.size(); ++i) wrapped |= seen[i - 1] == 1 && seen[i] == 6;
  EXPECT_TRUE(wrapped) << Joined(seen);
}

TEST(PlayerPlayback, SpeedTwoLeavesEverySecondElementUndrawn) {
  // With the track and the panel off the walk draws nothing; the screen is
  // painted afresh; at speed 2 the jump to 9 and the track switched on leave
  // the walk to start its passes at element 1 with nothing accumulated.
  ScenarioRun scenario = Play(RowTrip(9),
                              "key F5\nwait 30\nkey Tab\nwait 150\nkey Right\nwait 150\nkey 0\nwait 150\n"
                              "key F5\nwait 1000\nshot s.png",
                              {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  for (int k = 3; k <= 9; k += 2) EXPECT_TRUE(LineDrawn(shot, k)) << k;
  for (int k = 2; k <= 8; k += 2) EXPECT_FALSE(LineDrawn(shot, k)) << k;
}

TEST(PlayerPlayback, LeftShiftStepsBackAndFromElementOneToTheLast) {
  // Paused; each shot while the key is held is one step.
  ScenarioRun scenario =
      Play(RowTrip(4), "key Space\nwait 100\nhold lshift\n" + ShotLines("s", 40) + "release lshift", ShotNames("s", 40));
  std::vector<int> seen = ElementsSeen(scenario.shots, 4);
  ASSERT_GE(seen.size(), 6u) << Joined(seen);
  EXPECT_TRUE(StepsBy(seen, -1, 4)) << Joined(seen);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << "always on an element: " << Joined(seen);
  bool wrapped = false;
  for (std::size_t i = 1; i < seen.size(); ++i) wrapped |= seen[i - 1] == 1 && seen[i] == 4;
  EXPECT_TRUE(wrapped) << Joined(seen);
}

TEST(PlayerPlayback, RightShiftStepsForwardAndFromTheLastElementToOne) {
  ScenarioRun scenario = Play(RowTrip(4), "key Space\nwait 50\nkey 0\nwait 50\nhold rshift\n" + ShotLines("s", 40) +
                                              "release rshift",
                              ShotNames("s", 40));
  std::vector<int> seen = ElementsSeen(scenario.shots, 4);
  ASSERT_GE(seen.size(), 6u) << Joined(seen);
  EXPECT_EQ(seen.front(), 4) << Joined(seen);
  EXPECT_EQ(seen[1], 1) << Joined(seen);
  EXPECT_TRUE(StepsBy(seen, 1, 4)) << Joined(seen);
}

TEST(PlayerPlayback, CtrlAndAltStepWithTheStatusLine) {
  ScenarioRun scenario = Play(RowTrip(40), "key Space\nwait 50\nkey 0\nwait 50\nhold ctrl\nwait 200\nrelease ctrl\n"
                                           "wait 100\nshot ctrl.png\nhold alt\nwait 100\nrelease alt\nwait 100\nshot alt.png",
                              {"ctrl.png", "alt.png"});
  // Each held step is shown with its status line: the element there is the
  // marker's.
  int back = ElementOfMarker(scenario.shots.at(0), 40);
  EXPECT_GE(back, 20);
  EXPECT_LE(back, 37);
  EXPECT_TRUE(StatusShows(scenario.shots[0], 110, "Cislo:" + std::to_string(back) + "/40"))
      << StatusAt(scenario.shots[0], 110, 11);
  int forward = ElementOfMarker(scenario.shots.at(1), 40);
  EXPECT_GT(forward, back + 2);
  EXPECT_TRUE(StatusShows(scenario.shots[1], 110, "Cislo:" + std::to_string(forward) + "/40"))
      << StatusAt(scenario.shots[1], 110, 11);
}

TEST(PlayerPlayback, HeldShiftStepsAtTheFrameRateNotThousandsAtOnce) {
  // 500 virtual milliseconds of a held Shift on a 200-element trip, paused
  // on its last element: about 30 steps at 60 frames a second, also when
  // the steps draw nothing (track and panel off). The status line drawn
  // after the last key tells where the walk stands.
  struct Case {
    std::string name;
    std::string before, after;  // script lines around the held Shift
  };
  const Case cases[] = {
      {"panel on", "", ""},
      {"nothing drawn", "key F5\nwait 50\nkey Tab\nwait 200\n", "key Tab\nwait 200\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioRun scenario = Play(RowTrip(200), "key Space\nwait 100\nkey 0\nwait 50\n" + c.before +
                                                  "hold lshift\nwait 500\nrelease lshift\nwait 50\n" + c.after +
                                                  "key x\nwait 50\nshot s.png",
                                {"s.png"});
    const std::string cislo = StatusAt(scenario.shots.at(0), 110, 12);
    ASSERT_EQ(cislo.substr(0, 6), "Cislo:") << cislo;
    const int element = std::atoi(cislo.substr(6).c_str());
    EXPECT_GE(element, 200 - 40) << cislo;
    EXPECT_LE(element, 200 - 20) << cislo;
  }
}

int LinesDrawn(const ScreenShot& shot, int count) {
  int drawn = 0;
  for (int k = 2; k <= count; ++k) drawn += LineDrawn(shot, k) ? 1 : 0;
  return drawn;
}

int ElementInStatus(const ScreenShot& shot) {
  const std::string cislo = StatusAt(shot, 110, 12);
  EXPECT_EQ(cislo.substr(0, 6), "Cislo:") << cislo;
  return std::atoi(cislo.substr(6).c_str());
}

TEST(PlayerPlayback, WithThePanelOffAStepCostsItsSixtyMillisecondsAndNoMore) {
  // 3 virtual seconds: 50 steps of 60 ms, walking on its own (the lines it
  // draws are counted) and with Ctrl held from the last element back (the
  // status line, shown again afterwards, tells where it stands).
  ScenarioRun walk = Play(RowTrip(200), "key Tab\nwait 500\nshot a.png\nwait 3000\nshot b.png", {"a.png", "b.png"});
  const int walked = LinesDrawn(walk.shots.at(1), 200) - LinesDrawn(walk.shots.at(0), 200);
  EXPECT_GE(walked, 49);
  EXPECT_LE(walked, 51);

  ScenarioRun back = Play(RowTrip(200),
                          "key Space\nwait 100\nkey 0\nwait 50\nkey Tab\nwait 200\nhold ctrl\nwait 3000\n"
                          "release ctrl\nwait 50\nkey Tab\nwait 200\nkey x\nwait 50\nshot s.png",
                          {"s.png"});
  const int element = ElementInStatus(back.shots.at(0));
  EXPECT_GE(element, 200 - 51);
  EXPECT_LE(element, 200 - 49);
}

TEST(PlayerPlayback, BelowFullSpeedTheShortWaitsAddToTheFrames) {
  // At 0.9 nine iterations of ten step (a frame each) and the tenth waits
  // six slices of 1 ms: 9 elements in 156 ms, about 173 in 3 s, where 1.0
  // makes 180.
  struct Case {
    std::string keys;
    int least, most;
  };
  const Case cases[] = {{"", 179, 181}, {"key -\n", 171, 175}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScenarioRun run = Play(RowTrip(200), c.keys + "wait 500\nshot a.png\nwait 3000\nshot b.png", {"a.png", "b.png"});
    const int walked = (ElementInStatus(run.shots.at(1)) - ElementInStatus(run.shots.at(0)) + 200) % 200;
    EXPECT_GE(walked, c.least);
    EXPECT_LE(walked, c.most);
  }
}

TEST(PlayerPlayback, NoteChangesColourFromPassToPassWhileTheLinesKeepTheirs) {
  TripDocument trip = RowTrip(60);
  trip.notes[1] = Note{300, 500, 100, std::string_view("Obed"), 40};
  trip.notes[2] = Note{300, 600, 255, std::string_view("X"), 40};
  trip.noteCount = 2;
  // Paused in the first pass, "0" draws up to element 60 and the notes with
  // it; then at speed 1 the second pass draws them again.
  ScenarioRun scenario = Play(trip, "key Space\nwait 50\nkey 0\nwait 50\nshot first.png\nkey Up\nwait 900\nshot second.png",
                              {"first.png", "second.png"});
  // Notes are drawn one character cell right of their point.
  EXPECT_TRUE(TextShownAt(scenario.shots.at(0), 308, 500, "Obed", 100))
      << DescribeTextAt(scenario.shots[0], 308, 500, "Obed", 100);
  EXPECT_TRUE(TextShownAt(scenario.shots.at(1), 308, 500, "Obed", 101))
      << DescribeTextAt(scenario.shots[1], 308, 500, "Obed", 101);
  // Colour 255 in the first pass, 0 in the second: the top-left corner of
  // the X and, one pixel right and down, its shadow.
  EXPECT_TRUE(TextShownAt(scenario.shots[0], 308, 600, "X", 255));
  EXPECT_EQ(scenario.shots[1].At(308, 600), 0);
  EXPECT_EQ(scenario.shots[1].At(308, 601), 0);
  EXPECT_EQ(scenario.shots[1].At(307, 600), kPlainColour);
  for (int k : {10, 39, 41, 55}) {
    EXPECT_TRUE(LineDrawn(scenario.shots[0], k)) << k;
    EXPECT_TRUE(LineDrawn(scenario.shots[1], k)) << k;
  }
}

TEST(PlayerPlayback, NoteAnchoredPastTheTrackIsNeverDrawn) {
  TripDocument trip = RowTrip(10);
  trip.notes[1] = Note{300, 500, 100, std::string_view("Tu"), 11};
  trip.notes[2] = Note{300, 600, 100, std::string_view("Nula"), 0};
  trip.notes[3] = Note{300, 400, 100, std::string_view("Ok"), 10};
  trip.noteCount = 3;
  ScenarioRun scenario = Play(trip, "wait 500\nshot s.png", {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  // Drawn once a pass, in colour 100 + the passes so far.
  int shown = 0;
  for (int colour = 100; colour < 120; ++colour) shown += TextShownAt(shot, 308, 400, "Ok", colour) ? 1 : 0;
  EXPECT_EQ(shown, 1);
  int stray = 0;
  for (int y = 495; y < 615; ++y)
    for (int x = 300; x < 360; ++x) stray += shot.At(x, y) != kPlainColour;
  EXPECT_EQ(stray, 0);
}

TEST(PlayerPlayback, DetailsPanelShowsTheTripsFourDetails) {
  TripDocument trip = RowTrip(3);
  trip.distanceKm = 142;
  trip.description = "Okolo jazera";
  trip.text = "Pekny vylet";
  ScenarioRun scenario = Play(trip, "key Space\nwait 50\nshot s.png", {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  const std::pair<int, std::string> lines[] = {{30, "Popis: Okolo jazera"},
                                                {40, "Text : Pekny vylet"},
                                                {50, "Km   : 142"},
                                                {60, "Datum: Pondelok - 3. 3.1997"}};
  // The left border, painted after the details, covers their first column.
  for (const auto& [y, text] : lines) {
    EXPECT_TRUE(TextShownAt(shot, 18, y, text.substr(1), 55)) << DescribeTextAt(shot, 18, y, text.substr(1), 55);
    const int end = 10 + 8 * static_cast<int>(text.size());
    EXPECT_EQ(shot.At(end, y + 3), 1) << "on a box of colour 1: " << text;
    EXPECT_EQ(shot.At(end + 2, y + 3), kPlainColour) << text;
  }
}

TEST(PlayerPlayback, DetailsPanelNamesEveryDayOfTheWeek) {
  // One week of 2026, from Sunday to Saturday.
  const std::string dates[] = {"Datum: Nedela - 14. 6.2026",   "Datum: Pondelok - 15. 6.2026",
                               "Datum: Utorok - 16. 6.2026",   "Datum: Streda - 17. 6.2026",
                               "Datum: Stvrtok - 18. 6.2026",  "Datum: Piatok - 19. 6.2026",
                               "Datum: Sobota - 20. 6.2026"};
  for (int day = 14; day <= 20; ++day) {
    const std::string& date = dates[day - 14];
    SCOPED_TRACE(date);
    TripDocument trip = RowTrip(3);
    trip.tripDate = {2026, 6, static_cast<uint16_t>(day)};
    ScenarioRun scenario = Play(trip, "key Space\nwait 50\nshot s.png", {"s.png"});
    // The left border covers the first column.
    const ScreenShot& shot = scenario.shots.at(0);
    EXPECT_TRUE(TextShownAt(shot, 18, 60, date.substr(1), 55)) << DescribeTextAt(shot, 18, 60, date.substr(1), 55);
  }
}

TEST(PlayerPlayback, StatusLineShowsPlaceElementAndProgress) {
  // Speed 0.1 from the last element: about every tenth iteration a step, so
  // element 1 of the next pass stands long enough to be seen.
  ScenarioRun scenario = Play(RowTrip(3),
                              "key Space\nwait 50\nkey 0\nwait 50\nshot last.png\nkey 1\nwait 50\nshot middle.png\n"
                              "key 0\nwait 50\nkey +\nwait 800\nshot first.png",
                              {"last.png", "middle.png", "first.png"});
  struct Expect {
    const ScreenShot& shot;
    std::string x, y, cislo, progress;
  };
  const Expect expects[] = {
      {scenario.shots.at(0), "X: 76", "Y:109", "Cislo:3/3", "Progress:100%"},
      {scenario.shots.at(1), "X: 64", "Y:106", "Cislo:2/3", "Progress: 67%"},
      // The marker's ring at the origin crosses the top left of the "X".
      {scenario.shots.at(2), ":  0", "Y:  0", "Cislo:1/3", "Progress: 33%"},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.cislo);
    const int xAt = e.x.size() == 5 ? 10 : 18;
    EXPECT_TRUE(StatusShows(e.shot, xAt, e.x)) << StatusAt(e.shot, 10, 5);
    EXPECT_TRUE(StatusShows(e.shot, 60, e.y)) << StatusAt(e.shot, 60, 5);
    EXPECT_TRUE(StatusShows(e.shot, 110, e.cislo)) << StatusAt(e.shot, 110, 9);
    EXPECT_TRUE(StatusShows(e.shot, 230, e.progress)) << StatusAt(e.shot, 230, 13);
    EXPECT_TRUE(TextShownAt(e.shot, 750, 10, "File_Name:T.TRP", 237)) << ReadTextAt(e.shot, 750, 10, 15, 237);
  }
  EXPECT_TRUE(StatusShows(scenario.shots[2], 360, "Step: 0.10")) << StatusAt(scenario.shots[2], 360, 10);
}

// "POM:" shows the movement earned and not yet taken, with two decimals in 5
// characters. From a pause, each "+" or "-" read adds the new speed once
// before the next key comes, 20 ms later, in the iteration's wait; Space then
// holds the value still.
TEST(PlayerPlayback, StatusLineShowsTheMovementNotYetTaken) {
  struct Case {
    std::string name;
    std::string keys;  // script lines
    std::string pom;
  };
  const Case cases[] = {
      {"at speed one every step is taken whole", "wait 50", "POM: 0.00"},
      {"paused", "key Space\nwait 50", "POM: 0.00"},
      {"a tenth forward, paused", "key Space\nwait 50\nkey +\nwait 20\nkey Space\nwait 100", "POM: 0.10"},
      {"a tenth and two tenths forward, paused",
       "key Space\nwait 50\nkey +\nwait 20\nkey +\nwait 20\nkey Space\nwait 100", "POM: 0.30"},
      {"a tenth back, paused", "key Space\nwait 50\nkey -\nwait 20\nkey Space\nwait 100", "POM:-0.10"},
      {"a tenth and two tenths back, paused",
       "key Space\nwait 50\nkey -\nwait 20\nkey -\nwait 20\nkey Space\nwait 100", "POM:-0.30"},
      {"the next playback starts from nothing",
       "key Space\nwait 50\nkey +\nwait 20\nkey Space\nwait 50\nkey Esc\nwait 100\nkey Enter\nwait 50", "POM: 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioRun scenario = Play(RowTrip(200), c.keys + "\nshot s.png", {"s.png"});
    EXPECT_TRUE(StatusShows(scenario.shots.at(0), 460, c.pom)) << StatusAt(scenario.shots[0], 460, 9);
  }
}

TEST(PlayerPlayback, ProgressRoundsHalvesUp) {
  struct Case {
    int count;
    std::string key;
    std::string progress;
  };
  // Element 2 of 8 is 25%, of 200 1% (0.5 rounds up), element 3 of 8 37.5%.
  const Case cases[] = {{8, "1", "Progress: 25%"}, {200, "`", "Progress:  2%"}, {8, "`", "Progress: 38%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ScenarioRun scenario = Play(RowTrip(c.count), "key Space\nwait 50\nkey " + c.key + "\nwait 50\nshot s.png", {"s.png"});
    EXPECT_TRUE(StatusShows(scenario.shots.at(0), 230, c.progress)) << StatusAt(scenario.shots[0], 230, 13);
  }
}

TEST(PlayerPlayback, MarkerRingAndMagnifierAtTheMarker) {
  // Ring off while walking, then paused on element 9 by a jump; the ring
  // switched on again shows at once.
  ScenarioRun scenario = Play(RowTrip(9), "key F6\nwait 30\nkey Space\nwait 50\nkey 0\nwait 50\nshot noring.png\n"
                                          "key F6\nwait 50\nshot ring.png",
                              {"noring.png", "ring.png"});
  const int x = ElementX(9), y = ElementY(9);
  const ScreenShot& ring = scenario.shots.at(1);
  EXPECT_EQ(MarkerOnShot(ring), (MarkerPlace{x, y}));
  EXPECT_EQ(ring.At(x, y - 13), 250);
  EXPECT_EQ(ring.At(x, y - 14), 0);
  EXPECT_EQ(ring.At(x, y - 12), 0);
  EXPECT_EQ(ring.At(x + 2, y), 224) << "the element's line starts under the marker";
  const ScreenShot& noRing = scenario.shots.at(0);
  EXPECT_EQ(noRing.At(x, y - 13), kPlainColour);
  EXPECT_EQ(MarkerOnShot(noRing), (MarkerPlace{x, y})) << "the rulers stay";
  // The jump's quiet steps leave the magnifier (x 21..100, y 661..740) as
  // the walk's last full step drew it: the plain picture at its corners.
  EXPECT_EQ(noRing.At(21, 661), kPlainColour);
  EXPECT_EQ(noRing.At(100, 740), kPlainColour);
}

// The magnifier's 2 x 2 block of the pixel (dx, dy) away from its centre.
int Magnified(const ScreenShot& shot, int dx, int dy) { return shot.At(59 + 2 * dx, 699 + 2 * dy); }

TEST(PlayerPlayback, MagnifierShowsTheMarkersNewPlaceAsThePreviousStepLeftIt) {
  // Ring off, walking the first pass at speed 1: each full step shows the
  // 40 x 40 around the element's start twice as large, read before its own
  // line is drawn. The line of the element before (12 pixels left, 3 up) is
  // in it, the element's own line not yet.
  ScenarioRun scenario = Play(RowTrip(60), "key F6\nwait 20\n" + ShotLines("s", 40), ShotNames("s", 40));
  int checked = 0;
  for (const ScreenShot& shot : scenario.shots) {
    const int e = ElementOfMarker(shot, 60);
    if (e < 3) continue;
    SCOPED_TRACE("element " + std::to_string(e));
    EXPECT_EQ(shot.At(ElementX(e) + 4, ElementY(e)), 224) << "the element's line on the picture";
    EXPECT_EQ(Magnified(shot, -8, -3), 224) << "the line before it";
    EXPECT_EQ(Magnified(shot, -8, -6), kPlainColour);
    EXPECT_EQ(Magnified(shot, 4, 0), kPlainColour) << "its own line, not yet drawn";
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
