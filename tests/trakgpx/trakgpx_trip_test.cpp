// The trip's details and notes from the GPX: the ride's length on the
// sphere, the date, the track's name and description, and a note for each
// named waypoint, anchored to the segment nearest to it along the route.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/trakgpx/gpx_fixtures.h"

namespace fs = std::filesystem;

namespace {

// A picture wide enough for rides of a few degrees: latitude 40..52 and
// longitude 10..26, plate carree, full screen.
Georeference WidePicture() {
  Georeference wide = FullScreenPlateCarree();
  wide.bounds = GeoBounds{40, 10, 52, 26};
  return wide;
}

struct DistanceCase {
  const char* name;
  std::vector<std::vector<FixturePoint>> segments;
  int km;
};

// GoogleTest calls this when it prints a parameter; without it a failing case would show up as the
// raw bytes of the struct.
void PrintTo(const DistanceCase& c, std::ostream* out) { *out << c.name; }

class TrakgpxDistance : public ::testing::TestWithParam<DistanceCase> {};

// One degree of latitude is 111.2 km on the mean sphere.
const DistanceCase kDistances[] = {
    {"one_degree_north", {Line({48, 17, ""}, {49, 17, ""}, 50)}, 111},
    {"one_degree_north_and_back", {Line({48, 17, ""}, {49, 17, ""}, 50), Line({49, 17, ""}, {48, 17, ""}, 50)}, 222},
    {"half_a_degree", {Line({48, 17, ""}, {48.5, 17, ""}, 2)}, 56},
    {"two_and_a_half_degrees", {Line({45, 20, ""}, {47.5, 20, ""}, 1000)}, 278},
    {"a_gap_between_segments_is_ridden_too", {Line({48, 17, ""}, {48.4, 17, ""}, 10), Line({48.6, 17, ""}, {49, 17, ""}, 10)}, 111},
    {"a_few_hundred_metres", {Line({48, 17, ""}, {48.004, 17, ""}, 20)}, 0},
};

// Rounding is to the nearest kilometre: half a degree is 55.6 km and gives 56, while 0.004 degrees
// is 0.44 km and gives 0. The gap case adds 0.4, 0.2 and 0.4 degrees to one whole degree, 111 km;
// leaving the jump out would give 89.
TEST_P(TrakgpxDistance, IsTheRideLengthInWholeKilometres) {
  const DistanceCase& c = GetParam();
  GpxFolder folder;
  const Georeference wide = WidePicture();
  WriteGeoPicture(folder.path, "WIDE.EXE", &wide, 7);
  WriteText(folder.path / "ride.gpx", GpxDocument({FixtureTrack{"", "", c.segments}}));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "WIDE.EXE", "RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadTrip(folder.path, "RIDE.TRP").distanceKm, c.km);
  // The comma and blank in front keep a short number from matching the tail of a longer one, as "0
  // km" would in "110 km".
  EXPECT_NE(run.out.find(", " + std::to_string(c.km) + " km, "), std::string::npos) << run.out;
}

// GoogleTest builds the test names from these, so each case name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rides, TrakgpxDistance, ::testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrakgpxDetails, NameDescriptionDateAndPictureComeFromTheGpx) {
  GpxFolder folder;
  std::vector<FixturePoint> points = Line(AtPixel(200, 300), AtPixel(700, 500), 40);
  // Only the first two of the 40 points get a time here, and the document's own time is a day
  // later, so a date taken from the wrong place shows.
  points[0].time = "2023-08-19T05:40:12Z";
  points[1].time = "2023-08-19T05:40:17Z";
  FixtureTrack track{"Ranná jazda cez Štrbské Pleso a ďalej",
                     "Krásny deň, „výborná“ kofola.\nPotom domov – cez les… " + std::string(300, 'x'),
                     {points}};
  WriteText(folder.path / "ride.gpx", GpxDocument({track}, {}, "2023-08-20T10:00:00Z"));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  TripDocument trip = ReadTrip(folder.path, "RIDE.TRP");
  EXPECT_EQ(trip.backgroundName, "GEO.EXE");
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(trip.tripDate, (TripDate{2023, 8, 19})) << "the first point's, not the file's";
  // Code page 437 has a, o and u with acute accents (160, 162, 163); the
  // letters it lacks lose their accents; the line break became a space.
  EXPECT_EQ(trip.description, "Rann\xa0 jazda cez Strb");
  // The converted text up to the run of x is 55 bytes long, so the limit of 200 bytes leaves 145
  // of the 300 x. The track's name is cut in the same way, at 20 bytes.
  const std::string text = "Kr\xa0sny den, \"vyborn\xa0\" kofola. Potom domov - cez les... " + std::string(300, 'x');
  EXPECT_EQ(trip.text, text.substr(0, 200));
  EXPECT_EQ(run.OutLines().at(0),
            "trakgpx: RIDE.TRP written over GEO.EXE: 40 track points as 1 segment (within 1.00 pixels), 0 notes, "
            "46 km, 2023-08-19");
}

// The offset must not be added to the clock time: one hour more would make it 1 March.
TEST(TrakgpxDetails, DateIsTheFilesOwnWhenThePointsHaveNoTime) {
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx",
            GpxDocument({FixtureTrack{"", "", {Line(AtPixel(200, 300), AtPixel(700, 500), 3)}}}, {},
                        "2019-02-28T23:59:59+01:00"));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadTrip(folder.path, "RIDE.TRP").tripDate, (TripDate{2019, 2, 28}));
}

TEST(TrakgpxDetails, RideWithoutAnyTimeIsDatedTodayWithAWarning) {
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx", GpxDocument({FixtureTrack{"", "", {Line(AtPixel(200, 300), AtPixel(700, 500), 3)}}}));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "trakgpx: warning: ride.gpx has no times: the trip is dated today\n");
  const TripDate date = ReadTrip(folder.path, "RIDE.TRP").tripDate;
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  std::tm yesterday{};
  now -= 24 * 3600;
  localtime_r(&now, &yesterday);  // in case the day changed during the run
  // tm_year counts from 1900 and tm_mon from 0, so 123 and 7 stand for August 2023. The casts are
  // needed because braces do not allow a narrowing conversion from int.
  auto same = [&](const std::tm& day) {
    return date == TripDate{static_cast<uint16_t>(day.tm_year + 1900), static_cast<uint16_t>(day.tm_mon + 1),
                            static_cast<uint16_t>(day.tm_mday)};
  };
  EXPECT_TRUE(same(today) || same(yesterday)) << date.year << "-" << date.month << "-" << date.day;
}

// A route of three straight legs over the test picture, 2,000 points each:
// up the left side, across the top, down the right side.
std::vector<FixturePoint> ThreeLegs() {
  std::vector<FixturePoint> points = Line(AtPixel(100, 600), AtPixel(100, 100), 2000);
  // This leg begins on the point where the one before ended, so each corner stands in the track
  // twice in a row.
  for (const FixturePoint& p : Line(AtPixel(100, 100), AtPixel(800, 100), 2000)) points.push_back(p);
  for (const FixturePoint& p : Line(AtPixel(800, 100), AtPixel(800, 600), 2000)) points.push_back(p);
  return points;
}

FixtureWaypoint WaypointAt(double x, double y, const std::string& name) {
  FixturePoint at = AtPixel(x, y);
  return {at.lat, at.lon, name};
}

TEST(TrakgpxNotes, WaypointsBecomeNotesAnchoredToTheNearestSegmentAlongTheRoute) {
  GpxFolder folder;
  // Distance decides the anchors. "Start" is 20 pixels below the beginning of the first leg. The
  // far corner at (810, 90) is equally far, about 14 pixels, from the end of the top leg and the
  // beginning of the right one, and the earlier leg wins. The long name at (250, 300) is 150
  // pixels from the left leg and 200 from the top one.
  const std::vector<FixtureWaypoint> waypoints = {
      WaypointAt(110, 350, "On the way up"),
      WaypointAt(450, 90, "Along the top"),
      WaypointAt(790, 500, "Going down"),
      WaypointAt(100, 620, "Start"),
      WaypointAt(810, 90, "The far corner, both legs: the first"),
      {48.5, 17.5, ""},  // no name: no note
      WaypointAt(250, 300, "A name longer than a note holds, which is fifty characters"),
  };
  WriteText(folder.path / "legs.gpx", OneTrackGpx(ThreeLegs(), waypoints));
  ProgramRun run = RunTrakgpx(folder, {"legs.gpx", "GEO.EXE", "LEGS.TRP", "--colour", "253"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "LEGS.TRP");
  // The count is one more than the number of legs, and the legs are numbered 2, 3 and 4, which is
  // what the anchors below refer to.
  ASSERT_EQ(trip.segmentCount, 4) << "three legs";

  struct Expected {
    int x, y;
    const char* text;
    int anchor;
  };
  const Expected kExpected[] = {
      {110, 350, "On the way up", 2},
      {450, 90, "Along the top", 3},
      {790, 500, "Going down", 4},
      {100, 620, "Start", 2},
      {810, 90, "The far corner, both legs: the first", 3},
      {250, 300, "A name longer than a note holds, which is fifty ch", 2},
  };
  // Six of the seven waypoints remain, as the nameless one is skipped without leaving a hole in
  // the numbering. A wrong count has to stop the test here, because the loop indexes kExpected by
  // it.
  ASSERT_EQ(trip.noteCount, std::size(kExpected));
  for (int n = 1; n <= trip.noteCount; ++n) {
    const Expected& e = kExpected[n - 1];
    const Note& note = trip.notes[n];
    EXPECT_EQ(note.x, e.x) << n;
    EXPECT_EQ(note.y, e.y) << n;
    EXPECT_EQ(note.colour, 253) << n;
    EXPECT_EQ(note.text, e.text) << n;
    EXPECT_EQ(note.anchor, e.anchor) << n << " " << e.text;
  }
}

// The waypoint is 5 pixels from the way out, segment 2, and just as far from the way back, segment
// 3; the tie goes to the earlier one. The turn at x = 800 must survive the reduction to segments,
// though the whole track lies on one line.
TEST(TrakgpxNotes, OnARideOutAndBackAWaypointBelongsToTheWayOut) {
  GpxFolder folder;
  std::vector<FixturePoint> points = Line(AtPixel(200, 400), AtPixel(800, 400), 500);
  for (const FixturePoint& p : Line(AtPixel(800, 400), AtPixel(200, 400), 500)) points.push_back(p);
  WriteText(folder.path / "back.gpx", OneTrackGpx(points, {WaypointAt(600, 395, "Kiosk")}));
  ProgramRun run = RunTrakgpx(folder, {"back.gpx", "GEO.EXE", "BACK.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "BACK.TRP");
  ASSERT_EQ(trip.segmentCount, 3);
  ASSERT_EQ(trip.noteCount, 1);
  EXPECT_EQ(trip.notes[1].anchor, 2);
}

TEST(TrakgpxNotes, FiftyNotesAtMostAndNoneForWaypointsOffThePicture) {
  GpxFolder folder;
  std::vector<FixtureWaypoint> waypoints;
  for (int i = 0; i < 53; ++i) waypoints.push_back(WaypointAt(100 + 15 * i, 300, "W" + std::to_string(i)));
  waypoints.push_back({47.5, 17.5, "South of the picture"});
  waypoints.push_back({48.5, 18.5, "East of the picture"});
  WriteText(folder.path / "many.gpx", OneTrackGpx(Line(AtPixel(100, 300), AtPixel(900, 300), 100), waypoints));
  ProgramRun run = RunTrakgpx(folder, {"many.gpx", "GEO.EXE", "MANY.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "trakgpx: warning: 2 waypoints lie outside the picture and became no note\n"
            "trakgpx: warning: 3 waypoints beyond the 50 notes a trip holds became no note\n");
  TripDocument trip = ReadTrip(folder.path, "MANY.TRP");
  ASSERT_EQ(trip.noteCount, 50);
  EXPECT_EQ(trip.notes[1].text, "W0");
  EXPECT_EQ(trip.notes[50].text, "W49");
  // Note 50 comes from i = 49 and lies at x = 835: the first waypoints in file order are the ones
  // kept.
  EXPECT_EQ(trip.notes[50].x, 100 + 15 * 49);
}

TEST(TrakgpxDetails, TripInAnotherFolderThanItsPictureIsWrittenWithAWarning) {
  GpxFolder folder;
  fs::create_directory(folder.path / "trips");
  WriteText(folder.path / "ride.gpx", OneTrackGpx(Line(AtPixel(200, 300), AtPixel(700, 500), 3)));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "trips/RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // This is the only warning allowed, so the fixture document must carry a time; without one the
  // program would also warn that the trip is dated today.
  EXPECT_EQ(run.err, "trakgpx: warning: the programs look for GEO.EXE beside RIDE.TRP: copy it into that folder\n");
  fs::copy_file(folder.path / "GEO.EXE", folder.path / "trips" / "GEO.EXE");
  EXPECT_EQ(ReadTrip(folder.path / "trips", "RIDE.TRP").backgroundName, "GEO.EXE");
}

}  // namespace
