// The keys during playback: speed, help, the panel, track and ring switches,
// the jumps, and the buffer emptied after every key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace {

const std::string kHelpLine = "F10, Alt-X, Ctrl-Q - ukoncit program";

// The help page stands: its white outer frame and its one line at y 120.
bool HelpShown(const ScreenShot& shot) {
  return shot.At(309, 300) == 255 && shot.At(713, 300) == 255 && TextShownAt(shot, 367, 120, kHelpLine, 255);
}

TEST(PlayerKeys, HAndF1OpenTheHelpButUpSetsSpeedOne) {
  struct Case {
    std::string key;
    bool help;
  };
  const Case cases[] = {{"h", true}, {"H", true}, {"F1", true}, {"Up", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ScenarioRun scenario =
        Play(RowTrip(100), "key Space\nwait 50\nkey " + c.key + "\nwait 50\nshot key.png\nkey x\nwait 50\nshot after.png",
             {"key.png", "after.png"});
    EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
    const ScreenShot& shot = scenario.shots.at(0);
    EXPECT_EQ(HelpShown(shot), c.help) << DescribeTextAt(shot, 367, 120, kHelpLine, 255);
    if (c.help) {
      EXPECT_TRUE(TextShownAt(shot, 5, 20, "--- Precitaj si Help a stlac klavesu...", 250));
      EXPECT_TRUE(TextShownAt(shot, 341, 640, "Naposledy kompilovane:", 255))
          << DescribeTextAt(shot, 341, 640, "Naposledy kompilovane:", 255);
      // Any key closes it; the screen is redrawn and the playback stands paused.
      const ScreenShot& after = scenario.shots.at(1);
      EXPECT_FALSE(HelpShown(after));
      EXPECT_EQ(after.At(511, 300), kPlainColour);
      EXPECT_TRUE(TextShownAt(after, 5, 20, "--- Help docitany'...", 250))
          << DescribeTextAt(after, 5, 20, "--- Help docitany'...", 250);
      EXPECT_TRUE(StatusShows(after, 360, "Step: 0.00")) << StatusAt(after, 360, 10);
    } else {
      EXPECT_TRUE(StatusShows(shot, 360, "Step: 1.00")) << StatusAt(shot, 360, 10);
    }
  }
}

TEST(PlayerKeys, AnExtendedKeyClosesTheHelpAndDoesNothingElse) {
  // Its second code is dropped: F1 does not open the page again, and
  // Ctrl-F10 closes the page like any key rather than leaving the player.
  for (const char* key : {"F1", "ctrl+F10"}) {
    SCOPED_TRACE(key);
    ScenarioRun scenario = Play(RowTrip(100),
                                std::string("key Space\nwait 50\nkey F1\nwait 50\nkey ") + key +
                                    "\nwait 100\nshot after.png",
                                {"after.png"});
    EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
    EXPECT_FALSE(HelpShown(scenario.shots.at(0)));
    EXPECT_TRUE(TextShownAt(scenario.shots[0], 5, 20, "--- Help docitany'...", 250));
  }
}

TEST(PlayerKeys, SpeedKeysShowInTheStatusLine) {
  struct Case {
    std::string name;
    std::string keys;  // script lines
    std::string step;  // "Step:" and the speed right-aligned in 5
  };
  const Case cases[] = {
      {"minus lowers by a tenth", "key -", "Step: 0.90"},
      {"three plus", "key +\nkey +\nkey +", "Step: 1.30"},
      {"three plus then Space", "key +\nkey +\nkey +\nkey Space", "Step: 0.00"},
      {"three plus, Space, Up", "key +\nkey +\nkey +\nkey Space\nkey Up", "Step: 1.00"},
      {"Down", "key Down", "Step:-1.00"},
      {"Right", "key Right", "Step: 2.00"},
      {"Left", "key Left", "Step:-2.00"},
      {"Space then minus", "key Space\nkey -", "Step:-0.10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys;
    for (std::size_t start = 0; start < c.keys.size();) {
      std::size_t end = c.keys.find('\n', start);
      if (end == std::string::npos) end = c.keys.size();
      keys += c.keys.substr(start, end - start) + "\nwait 20\n";
      start = end + 1;
    }
    ScenarioRun scenario = Play(RowTrip(200), keys + "wait 30\nshot s.png", {"s.png"});
    EXPECT_TRUE(StatusShows(scenario.shots.at(0), 360, c.step)) << StatusAt(scenario.shots[0], 360, 10);
  }
}

TEST(PlayerKeys, SpeedWiderThanItsFieldIsWrittenWhole) {
  std::string keys = "key Space\nwait 20\n";
  for (int i = 0; i < 100; ++i) keys += "key -\nwait 30\n";  // -10.00
  ScenarioRun scenario = Play(RowTrip(20), keys + "wait 30\nshot s.png", {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  EXPECT_TRUE(StatusShows(shot, 360, "Step:-10.00")) << StatusAt(shot, 360, 11);
  // "POM:" still starts at x 460, over the last character of the speed.
  EXPECT_TRUE(TextShownAt(shot, 468, 10, "OM:", 255)) << StatusAt(shot, 460, 10);
}

TEST(PlayerKeys, AltXStopsButMinusOnlySlowsDown) {
  // Both are code 45: "-" as a character, Alt-X as the scan code after a 0.
  ScenarioRun minus = Play(RowTrip(100), "key -\nwait 50\nshot s.png", {"s.png"});
  EXPECT_TRUE(StatusShows(minus.shots.at(0), 360, "Step: 0.90")) << StatusAt(minus.shots[0], 360, 10);
  ScenarioRun altX = Play(RowTrip(100), "key alt+x\nwait 50\nshot s.png", {"s.png"});
  EXPECT_TRUE(TextShownAt(altX.shots.at(0), 100, 200, "t.trp", 253)) << "back at the trip list";
}

// The element the status line shows, as "Cislo:E/N".
TEST(PlayerKeys, DigitJumpsGoToTheirElements) {
  struct Case {
    int count;
    std::string key;
    std::string shown;
  };
  const Case cases[] = {
      {57, "5", "Cislo:27/57"}, {57, "9", "Cislo:47/57"}, {57, "0", "Cislo:57/57"}, {57, "1", "Cislo:7/57 "},
      {57, "`", "Cislo:3/57 "},
      {2, "1", "Cislo:2/2 "},   {2, "9", "Cislo:2/2 "},   {5, "4", "Cislo:2/5 "},   {9, "1", "Cislo:2/9 "},
      {9, "9", "Cislo:2/9 "},
      // Beyond the track: the jump stops at its last element.
      {10, "9", "Cislo:10/10"}, {1, "5", "Cislo:1/1 "},   {2, "`", "Cislo:2/2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " elements, key " + c.key);
    ScenarioRun scenario =
        Play(RowTrip(c.count), "key Space\nwait 30\nkey " + c.key + "\nwait 30\nshot s.png", {"s.png"});
    EXPECT_TRUE(StatusShows(scenario.shots.at(0), 110, c.shown))
        << StatusAt(scenario.shots[0], 110, static_cast<int>(c.shown.size()));
  }
}

TEST(PlayerKeys, JumpDrawsEveryElementOnTheWayAndLeavesTheLines) {
  // Track off while the walk runs, the panel off and the screen repainted:
  // then only the jump's own steps draw, once the track is on again.
  ScenarioRun scenario = Play(RowTrip(57),
                              "key F5\nwait 20\nkey Space\nwait 20\nkey Tab\nwait 20\nkey F5\nwait 20\n"
                              "key 0\nwait 20\nkey 1\nwait 30\nshot s.png",
                              {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  int drawn = 0;
  for (int k = 2; k <= 57; ++k) drawn += shot.At(ElementX(k) + 4, ElementY(k)) == 224 ? 1 : 0;
  // From wherever the walk stood up to 57, and back down to 7: at least 7..57.
  EXPECT_GE(drawn, 51);
  for (int k = 7; k <= 57; ++k) EXPECT_EQ(shot.At(ElementX(k) + 4, ElementY(k)), 224) << k;
}

TEST(PlayerKeys, ASpaceTypedWithTheChoiceOfTheTripPausesThePlaybackFromItsStart) {
  // Enter and Space in one go: the picture's run for the first redraw keeps
  // the Space, which pauses the walk on its first element.
  PlayerFolder folder(RowTrip(100));
  ScenarioRun scenario =
      RunScenario(folder.folder, "TRAKPL.EXE", "keys Enter Space\nwait 500\nshot s.png\nkey ctrl+F10\n", {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  EXPECT_TRUE(StatusShows(shot, 360, "Step: 0.00")) << StatusAt(shot, 360, 10);
  EXPECT_LE(ElementOfMarker(shot, 100), 2);
}

TEST(PlayerKeys, KeysTypedDuringAJumpAreDiscarded) {
  ScenarioRun scenario = Play(RowTrip(57), "key Space\nwait 30\nkeys 0 + + Right\nwait 50\nshot s.png", {"s.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  EXPECT_TRUE(StatusShows(shot, 110, "Cislo:57/57")) << StatusAt(shot, 110, 11);
  EXPECT_TRUE(StatusShows(shot, 360, "Step: 0.00")) << StatusAt(shot, 360, 10);
}

TEST(PlayerKeys, EscKeepsPanelTrackAndRingButTheNextPlaybackStartsAtSpeedOne) {
  // Ring and track off, paused; Esc, then the same trip again.
  ScenarioRun scenario = Play(RowTrip(100),
                              "key F6\nwait 20\nkey F5\nwait 20\nkey Space\nwait 20\nkey Esc\nwait 100\nkey Enter\n"
                              "wait 300\nshot again.png",
                              {"again.png"});
  const ScreenShot& shot = scenario.shots.at(0);
  EXPECT_TRUE(StatusShows(shot, 360, "Step: 1.00")) << StatusAt(shot, 360, 10);
  int element = ElementOfMarker(shot, 100);
  EXPECT_GT(element, 5) << "walking again";
  // No line and no ring anywhere: nothing in their colours on the picture.
  int lines = 0, ring = 0;
  for (int y = 70; y < 700; ++y)
    for (int x = 20; x < 1000; ++x) {
      lines += shot.At(x, y) == 224;
      ring += shot.At(x, y) == 250;
    }
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(ring, 0);

  // The panel stays off too.
  ScenarioRun panelOff =
      Play(RowTrip(100), "key Tab\nwait 200\nkey Esc\nwait 200\nkey Enter\nwait 300\nshot again.png", {"again.png"});
  EXPECT_EQ(panelOff.shots.at(0).At(5, 400), kPlainColour) << "no left border";
}

TEST(PlayerKeys, TabTurnsThePanelOffAndOnAgain) {
  ScenarioRun scenario = Play(RowTrip(100), "key Space\nwait 20\nkey Tab\nwait 50\nshot off.png\nkey Tab\nwait 50\nshot on.png",
                              {"off.png", "on.png"});
  const ScreenShot& off = scenario.shots.at(0);
  // The picture reaches the edges: no borders, no status line, no rulers.
  for (auto [x, y] : {std::pair{5, 400}, std::pair{511, 5}, std::pair{1018, 400}, std::pair{511, 762},
                      std::pair{20, 10}, std::pair{400, 12}})
    EXPECT_EQ(off.At(x, y), kPlainColour) << x << "," << y;
  EXPECT_EQ(MarkerOnShot(off), (MarkerPlace{-1, -1}));
  // The corner box is black (the mask), without icons; the details stay.
  int iconPixels = 0;
  for (int y = 707; y < 768; ++y)
    for (int x = 863; x < 1024; ++x) iconPixels += off.At(x, y) != 0;
  EXPECT_EQ(iconPixels, 0);
  EXPECT_TRUE(TextShownAt(off, 10, 60, "Datum: Pondelok - 3. 3.1997", 55));
  // The magnifier's place shows the picture.
  EXPECT_EQ(off.At(60, 700), kPlainColour);

  const ScreenShot& on = scenario.shots.at(1);
  for (auto [x, y] : {std::pair{5, 400}, std::pair{511, 5}, std::pair{1018, 400}, std::pair{511, 762}})
    EXPECT_EQ(on.At(x, y), 0) << x << "," << y;
  int iconsOn = 0;
  for (int y = 715; y < 755; ++y)
    for (int x = 870; x < 1000; ++x) iconsOn += on.At(x, y) == 179 || on.At(x, y) == 255;
  EXPECT_GT(iconsOn, 200);
  EXPECT_TRUE(StatusShows(on, 360, "Step: 0.00")) << StatusAt(on, 360, 10);
}

TEST(PlayerKeys, AfterARedrawTheMarkerLeavesNoOldRouteBehind) {
  // Paused on element k, the route up to k drawn; Tab twice repaints the
  // picture. Walking on, the marker's box must not bring back the lines of
  // the elements before k that lay under it.
  ScenarioRun scenario = Play(RowTrip(100), "wait 300\nkey Space\nwait 50\nshot paused.png\nkey Tab\nwait 200\n"
                                            "key Tab\nwait 200\nkey Up\nwait 200\nshot walked.png",
                              {"paused.png", "walked.png"});
  const int k = ElementOfMarker(scenario.shots.at(0), 100);
  ASSERT_GT(k, 3);
  const ScreenShot& walked = scenario.shots.at(1);
  EXPECT_GT(ElementOfMarker(walked, 100), k + 3);
  for (int e : {k - 2, k - 1}) EXPECT_EQ(walked.At(ElementX(e) + 4, ElementY(e)), kPlainColour) << e;
  EXPECT_EQ(walked.At(ElementX(k) + 4, ElementY(k)), 224) << "drawn again after the redraw";
  EXPECT_EQ(walked.At(ElementX(k + 1) + 4, ElementY(k + 1)), 224);
}

}  // namespace
