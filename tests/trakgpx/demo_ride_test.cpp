// The demo GPS ride of the program folder made into a trip as the README
// shows (trakgpx JAZERO.GPX KRAJINA.EXE JAZERO.TRP), read back through the
// trip reader, and opened in the editor and the player over its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/scenario.h"
#include "tests/harness/screen_text.h"
#include "tests/trakgpx/gpx_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The program folder with the demo ride made into its only trip.
struct DemoFolder : TestFolder {
  ProgramRun run;
  TripDocument trip;
  DemoFolder() {
    fs::remove(path / "VYLET.TRP");
    run = RunTrakgpx(*this, {"JAZERO.GPX", "KRAJINA.EXE", "JAZERO.TRP"});
    if (run.exitCode == 0) trip = ReadTrip(path, "JAZERO.TRP");
  }
};

// The share of the route's corners (apart from those within `spare` pixels
// of a point to leave out) that stand in the colour on the shot.
double CornersInColour(const TripDocument& trip, const ScreenShot& shot, int colour, int spareX = -100,
                       int spareY = -100) {
  int checked = 0, shown = 0;
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& s = trip.track[k];
    if (std::abs(s.xTo - spareX) <= 15 && std::abs(s.yTo - spareY) <= 15) continue;
    ++checked;
    shown += shot.At(s.xTo, s.yTo) == colour;
  }
  return checked == 0 ? 0 : static_cast<double>(shown) / checked;
}

const char* const kNoteTexts[] = {"Start: Lipov\xa0", "Obed pri jazere", "Kostol v Brode", "Rybn\xa1k", "Ciel"};

TEST(DemoRide, BecomesATripOverKrajinaWithItsDetailsAndNotes) {
  DemoFolder folder;
  ASSERT_EQ(folder.run.exitCode, 0) << folder.run.err;
  EXPECT_EQ(folder.run.err, "") << "no warnings";
  ASSERT_EQ(folder.run.OutLines().size(), 1u);
  EXPECT_EQ(folder.run.OutLines()[0].rfind("trakgpx: JAZERO.TRP written over KRAJINA.EXE: ", 0), 0u)
      << folder.run.out;

  const TripDocument& trip = folder.trip;
  EXPECT_EQ(trip.backgroundName, "KRAJINA.EXE");
  EXPECT_EQ(trip.tripDate, (TripDate{2026, 6, 20}));
  EXPECT_EQ(trip.description, "K jazeru a k rybn\xa1ku");
  EXPECT_EQ(trip.text.str().substr(0, 30), "Sobotny vylet z Lipovej dolu k");
  // A ride of some thirty kilometres over a map some 24 km wide.
  EXPECT_GT(trip.distanceKm, 20);
  EXPECT_LT(trip.distanceKm, 50);
  EXPECT_GT(trip.segmentCount, 20);
  ASSERT_EQ(trip.noteCount, std::size(kNoteTexts));
  for (int n = 1; n <= trip.noteCount; ++n) {
    EXPECT_EQ(trip.notes[n].text, kNoteTexts[n - 1]);
    EXPECT_EQ(trip.notes[n].colour, 255);
    EXPECT_GE(trip.notes[n].anchor, 2);
    EXPECT_LE(trip.notes[n].anchor, trip.segmentCount);
    if (n > 1) {
      EXPECT_GE(trip.notes[n].anchor, trip.notes[n - 1].anchor) << "the waypoints come in the ride's order";
    }
  }
  // The ride starts at the village on the western hills and ends at the
  // last village up the tributary, in the north-east.
  EXPECT_LT(trip.track[2].xFrom, 250);
  EXPECT_GT(trip.track[trip.segmentCount].xTo, 850);
  EXPECT_LT(trip.track[trip.segmentCount].yTo, trip.track[2].yFrom);
}

TEST(DemoRide, OpensInTheEditorOverItsPictureWithRouteDetailsAndNotes) {
  DemoFolder folder;
  ASSERT_EQ(folder.run.exitCode, 0) << folder.run.err;
  ScenarioRun editor = RunScenario(folder, "TRAKO.EXE",
                                   "wait 100\nkey l\nwait 100\nkey Enter\nwait 500\nshot loaded.png\nkey ctrl+F10\n",
                                   {"loaded.png"});
  EXPECT_EQ(editor.run.exitCode, 0) << editor.run.err;
  const ScreenShot& shot = editor.shots.at(0);
  EXPECT_TRUE(TextShownAt(shot, 720, 10, "File_Name:JAZERO.TRP", 237)) << ReadTextAt(shot, 720, 10, 20, 237);
  const std::string elements = "T_Cislo:" + std::to_string(folder.trip.segmentCount);
  EXPECT_TRUE(TextShownAt(shot, 520, 10, elements, 255)) << ReadTextAt(shot, 520, 10, 12, 255);
  EXPECT_TRUE(TextShownAt(shot, 630, 10, "P_Cislo:5", 255)) << ReadTextAt(shot, 630, 10, 9, 255);
  EXPECT_TRUE(TextShownAt(shot, 10, 40, "[P] Popis obsahu suboru (maximalne 20 znakov): K jazeru a k rybn\xa1ku", 55));
  EXPECT_TRUE(TextShownAt(shot, 10 + 8 * 52, 30, "[D] Datum konania vyletu: Sobota - 20. 6.2026", 55))
      << ReadTextAt(shot, 10 + 8 * 52, 30, 45, 55);
  EXPECT_GE(CornersInColour(folder.trip, shot, 255), 0.95);
  // The notes one cell right of their point, in their colour.
  int notesShown = 0;
  for (int n = 1; n <= folder.trip.noteCount; ++n) {
    const Note& note = folder.trip.notes[n];
    notesShown += TextShownAt(shot, note.x + 8, note.y, note.text.str(), 255);
  }
  EXPECT_GE(notesShown, 3) << "most notes stand whole; the route drawn after them may cross a letter";
}

TEST(DemoRide, ReplaysInThePlayerOverItsPicture) {
  DemoFolder folder;
  ASSERT_EQ(folder.run.exitCode, 0) << folder.run.err;
  // A little more than one pass at 60 elements a second, then paused.
  const int passMilliseconds = folder.trip.segmentCount * 1000 / 60;
  ScenarioRun player = RunScenario(folder, "TRAKPL.EXE",
                                   "key Enter\nwait " + std::to_string(passMilliseconds + 300) +
                                       "\nkey Space\nwait 100\nshot played.png\nkey ctrl+F10\n",
                                   {"played.png"});
  EXPECT_EQ(player.run.exitCode, 0) << player.run.err;
  const ScreenShot& shot = player.shots.at(0);
  EXPECT_TRUE(TextShownAt(shot, 750, 10, "File_Name:JAZERO.TRP", 237)) << ReadTextAt(shot, 750, 10, 20, 237);
  // From the second character: the marker's ruler runs down the left border.
  EXPECT_TRUE(TextShownAt(shot, 18, 30, "opis: K jazeru a k rybn\xa1ku", 55)) << ReadTextAt(shot, 18, 30, 26, 55);
  EXPECT_TRUE(TextShownAt(shot, 18, 60, "atum: Sobota - 20. 6.2026", 55)) << ReadTextAt(shot, 18, 60, 25, 55);
  int markerX = -100, markerY = -100;
  for (int x = 0; x < shot.width; ++x)
    if (shot.At(x, shot.height - 1) == 250 && markerX < 0) markerX = x;
  for (int y = 20; y < shot.height; ++y)
    if (shot.At(10, y) == 250 && markerY < 0) markerY = y;
  EXPECT_GE(CornersInColour(folder.trip, shot, 255, markerX, markerY), 0.97);
}

}  // namespace
