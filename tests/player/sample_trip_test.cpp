// The sample trip of the program folder replayed over its own picture, with
// its route and notes where the trip file puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/trip/trip_file.h"
#include "tests/harness/screen_text.h"
#include "tests/player/player_fixtures.h"

namespace fs = std::filesystem;

namespace {

TEST(SampleTrip, ReplaysOverItsPictureWithRouteAndNotes) {
  TestFolder folder;
  // The trip as the file holds it, read in a folder of its own copy.
  TripDocument trip;
  {
    fs::path before = fs::current_path();
    fs::current_path(folder.path);
    ReadTripFile(trip, "VYLET.TRP");
    fs::current_path(before);
  }
  ASSERT_GT(trip.segmentCount, 100);
  ASSERT_GE(trip.noteCount, 1);
  // A little more than one pass at 60 elements a second, then paused.
  const int passMilliseconds = trip.segmentCount * 1000 / 60;
  ScenarioRun scenario = RunScenario(folder, "TRAKPL.EXE",
                                     "key Enter\nwait " + std::to_string(passMilliseconds + 300) +
                                         "\nkey Space\nwait 100\nshot s.png\nkey ctrl+F10\n",
                                     {"s.png"});
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
  const ScreenShot& shot = scenario.shots.at(0);

  // The picture: a painted landscape, not a plain screen.
  std::set<int> colours;
  for (int y = 100; y < 700; y += 7)
    for (int x = 20; x < 1000; x += 7) colours.insert(shot.At(x, y));
  EXPECT_GT(colours.size(), 30u);

  // Every element's start point in its colour, apart from the ones the
  // marker's box and ring stand over now.
  const MarkerPlace marker = MarkerOnShot(shot);
  int checked = 0, inColour = 0;
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& element = trip.track[k];
    if (std::abs(element.xFrom - marker.x) <= 15 && std::abs(element.yFrom - marker.y) <= 15) continue;
    ++checked;
    inColour += shot.At(element.xFrom, element.yFrom) == element.colour ? 1 : 0;
  }
  EXPECT_GT(checked, 100);
  EXPECT_GE(inColour * 100, checked * 97) << inColour << " of " << checked;

  // Each note's first line, one cell right of its point, in its colour
  // shifted by the passes so far (one or two).
  for (int n = 1; n <= trip.noteCount; ++n) {
    const Note& note = trip.notes[n];
    const std::string firstLine = note.text.str().substr(0, note.text.str().find('\r'));
    bool shown = false;
    for (int pass = 0; pass <= 2; ++pass)
      shown |= TextShownAt(shot, note.x + 8, note.y, firstLine, (note.colour + pass) % 256);
    EXPECT_TRUE(shown) << firstLine << ": " << ReadTextAt(shot, note.x + 8, note.y, 8, (note.colour + 1) % 256);
  }
}

}  // namespace
