// A trip made by the real editor replays in the real player: the editor
// draws a route in two colours with the mouse, places a note, takes the
// details and saves under a new name in a fresh program folder; the player
// then chooses that trip in the same folder and, after one full pass, shows
// the picture, the route and the note where the editor drew them, and the
// details that were typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/scenario.h"
#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The route, from the editor's starting cursor at (511, 383): three steps of
// 20 pixels right and three down in the starting colour 255, then three left
// and three down in colour 170, picked from the palette panel in between.
struct Point {
  int x, y;
};
constexpr Point kStart{511, 383};
constexpr Point kWhiteSteps[] = {{531, 383}, {551, 383}, {571, 383}, {571, 403}, {571, 423}, {571, 443}};
constexpr Point kPickedSteps[] = {{551, 443}, {531, 443}, {511, 443}, {511, 463}, {511, 483}, {511, 503}};
// Colour 170 in the editor's palette panel: its box is (960, 522)-(988, 530),
// with the number written over its left part.
constexpr Point kColour170{986, 526};
constexpr Point kNotePlace{611, 520};
constexpr Point kCursorAway{651, 583};
// The origin element and twelve steps.
constexpr int kElements = 13;

// Mouse motion that takes the editor's cursor from point to point exactly.
struct CursorWalk {
  Point at = kStart;
  MouseFraction fraction;
  std::string To(Point to) {
    std::string line = MoveCursorScript(at.x, at.y, to.x, to.y, 30, &fraction);
    at = to;
    return line + "wait 50\n";
  }
};

// A key, then the field emptied with Ctrl+Y, the text typed and Enter.
std::string Entry(const std::string& key, const std::string& typed) {
  return "key " + key + "\nwait 50\nkey ctrl+y\ntext \"" + typed + "\"\nkey Enter\nwait 50\n";
}

std::string EditorScript() {
  CursorWalk walk;
  std::string script = MouseReadyWait() + kEditorNewTrip + "key Space\nwait 300\n";
  for (Point step : kWhiteSteps) script += walk.To(step);
  script += "key Space\nwait 300\n" + walk.To(kColour170) + "key Enter\nwait 50\nshot picked.png\n";
  script += walk.To(kWhiteSteps[5]) + "key Space\nwait 300\n";
  for (Point step : kPickedSteps) script += walk.To(step);
  script += "key Space\nwait 300\n" + walk.To(kNotePlace);
  script += "key w\nwait 50\ntext \"Ahoj\"\nkey Esc\nwait 50\n" + walk.To(kCursorAway);
  script += Entry("k", "42") + Entry("p", "Okolo jazera") + Entry("t", "Pekny vylet na bicykli");
  script += "key d\nwait 50\nkey ctrl+y\ntext \"3\"\nkey Enter\nkey ctrl+y\ntext \"3\"\nkey Enter\n"
            "key ctrl+y\ntext \"1997\"\nkey Enter\nwait 50\n";
  script += "key F2\nwait 100\nkey ctrl+y\ntext \"novy\"\nkey Enter\nwait 300\n";
  script += "key r\nwait 500\nshot redrawn.png\nkey F10\nwait 100\nkey y\n";
  return script;
}

// Near the cursor or the marker, whose place both programs' rulers show
// (MarkerOnShot reads them alike).
bool NearPlace(int x, int y, MarkerPlace place) { return std::abs(x - place.x) <= 16 && std::abs(y - place.y) <= 16; }

// "Cislo:" k "/" count on the player's status line: k, or -1 when the
// status line does not show it.
int ElementShown(const ScreenShot& shot) {
  const std::string expectedTail = "/" + std::to_string(kElements);
  if (!TextShownAt(shot, 110, 10, "Cislo:", 255)) return -1;
  for (int digits = 1; digits <= 2; ++digits) {
    const std::string shown = ReadTextAt(shot, 158, 10, digits + static_cast<int>(expectedTail.size()), 255);
    if (shown.substr(static_cast<std::size_t>(digits)) == expectedTail) return std::atoi(shown.c_str());
  }
  return -1;
}

TEST(EditorTrip, ATripMadeByTheEditorReplaysWhereItWasDrawn) {
  TestFolder folder;
  ScenarioRun editor = RunScenario(folder, "TRAKO.EXE", EditorScript(), {"picked.png", "redrawn.png"});
  ASSERT_EQ(editor.run.exitCode, 0) << editor.run.out << editor.run.err;
  ASSERT_TRUE(fs::exists(folder.path / "NOVY.TRP"));
  EXPECT_TRUE(TextShownAt(editor.shots[0], 5, 20, "--- Nova farba nastavena: 170", 250))
      << DescribeTextAt(editor.shots[0], 5, 20, "--- Nova farba nastavena: 170", 250);
  const ScreenShot& drawn = editor.shots[1];

  // The player's list, to find the new trip's row among the folder's trips.
  ScenarioRun list = RunScenario(folder, "TRAKPL.EXE", "wait 100\nshot list.png\nkey Esc\n", {"list.png"});
  ASSERT_EQ(list.run.exitCode, 0) << list.run.err;
  int row = 0;
  for (int r = 1; r <= 10 && row == 0; ++r)
    for (int colour : {253, 255})
      if (TextShownAt(list.shots[0], 100, 200 + 10 * (r - 1), "novy.trp", colour)) row = r;
  ASSERT_GT(row, 0) << "novy.trp is not in the player's list";

  // Chosen and played, with a shot every 10 virtual milliseconds: at speed 1
  // the walk shows about one element a frame, so the shots see the first
  // pass end and the second begin.
  std::string script;
  for (int r = 1; r < row; ++r) script += "key Down\n";
  script += "key Enter\n";
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) {
    names.push_back("play" + std::to_string(i) + ".png");
    script += "wait 10\nshot " + names.back() + "\n";
  }
  ScenarioRun played = RunScenario(folder, "TRAKPL.EXE", script + "key ctrl+F10\n", names);
  ASSERT_EQ(played.run.exitCode, 0) << played.run.err;

  // The first shot of the second pass: every element has been drawn once,
  // and the note (anchored to the last element) not yet again in the next
  // pass's colour.
  const ScreenShot* replayed = nullptr;
  int previous = -1;
  for (const ScreenShot& shot : played.shots) {
    const int element = ElementShown(shot);
    if (element >= 1 && previous >= 1 && element < previous) {
      replayed = &shot;
      break;
    }
    if (element >= 1) previous = element;
  }
  ASSERT_NE(replayed, nullptr) << "no shot shows the second pass";

  // The drawing area, away from the furniture of both programs (status and
  // details above, palette panel right, magnifier, icons and title below)
  // and from the editor's cursor and the player's marker.
  const MarkerPlace cursor = MarkerOnShot(drawn);
  const MarkerPlace marker = MarkerOnShot(*replayed);
  int compared = 0;
  std::ostringstream differences;
  int differing = 0;
  for (int y = 75; y <= 650; ++y)
    for (int x = 110; x <= 880; ++x) {
      if (NearPlace(x, y, cursor) || NearPlace(x, y, marker)) continue;
      ++compared;
      if (drawn.At(x, y) == replayed->At(x, y)) continue;
      if (++differing <= 10)
        differences << " (" << x << ", " << y << "): " << drawn.At(x, y) << " / " << replayed->At(x, y);
    }
  EXPECT_GT(compared, 400000);
  EXPECT_EQ(differing, 0) << "editor / player:" << differences.str();

  // The route's two colours and the note stand where they were drawn, on both.
  for (const ScreenShot* shot : {&drawn, replayed}) {
    EXPECT_EQ(shot->At(541, 383), 255);
    EXPECT_EQ(shot->At(571, 413), 255);
    EXPECT_EQ(shot->At(541, 443), 170);
    EXPECT_EQ(shot->At(511, 473), 170);
    // A note stands one character right of where it was placed.
    EXPECT_TRUE(TextShownAt(*shot, kNotePlace.x + 8, kNotePlace.y, "Ahoj", 170))
        << DescribeTextAt(*shot, kNotePlace.x + 8, kNotePlace.y, "Ahoj", 170);
  }

  // The details panel, as typed; the left border, painted after it, covers
  // the first column of its lines.
  const struct {
    int y;
    std::string text;
  } details[] = {
      {30, "opis: Okolo jazera"},
      {40, "ext : Pekny vylet na bicykli"},
      {50, "m   : 42"},
      {60, "atum: Pondelok - 3. 3.1997"},
  };
  for (const auto& line : details)
    EXPECT_TRUE(TextShownAt(*replayed, 18, line.y, line.text, 55))
        << DescribeTextAt(*replayed, 18, line.y, line.text, 55);
}

}  // namespace
