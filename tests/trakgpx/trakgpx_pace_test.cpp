// A replay that keeps the ride's time, through the real trakgpx: with --pace
// S the route is one element for every S seconds of the ride's own clock, so
// at speed 1 the player's marker moves as fast as the rider did and waits
// where the rider waited; --pace auto takes the fewest seconds that fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trakgpx/gpx_fixtures.h"

namespace {

// Twenty minutes with a point a second: five minutes east along row 400 from
// column 200 to 500 (a pixel a second), ten minutes standing at (500, 400),
// five minutes north up column 500 to row 100.
std::vector<FixturePoint> RideWithAStop() {
  std::vector<FixturePoint> points;
  for (int t = 0; t <= 1200; ++t) {
    const double x = t < 300 ? 200 + t : 500;
    const double y = t < 900 ? 400 : 400 - (t - 900);
    points.push_back(AtPixel(x, y));
  }
  return Timed(points, 0, 1);
}

// Ten hours, a point every 5 s, back and forth along row 300 between
// columns 100 and 900.
std::vector<FixturePoint> LongRide() {
  std::vector<FixturePoint> points;
  for (int i = 0; i <= 7200; ++i) {
    const int along = i % 1600;
    points.push_back(AtPixel(100 + (along < 800 ? along : 1600 - along), 300));
  }
  return Timed(points, 0, 5);
}

// The longest run of zero-length elements, and where it stands.
struct StandingRun {
  int length = 0;
  int x = -1, y = -1;
};

StandingRun LongestStandingRun(const TripDocument& trip) {
  StandingRun longest, current;
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& s = trip.track[k];
    const bool standing = s.xFrom == s.xTo && s.yFrom == s.yTo;
    current = standing ? StandingRun{current.length + 1, s.xFrom, s.yFrom} : StandingRun{};
    if (current.length > longest.length) longest = current;
  }
  return longest;
}

TEST(TrakgpxPace, StopIsARunOfZeroLengthElementsAsLongAsTheStop) {
  GpxFolder folder;
  WriteText(folder.path / "stop.gpx", OneTrackGpx(RideWithAStop()));
  ProgramRun run = RunTrakgpx(folder, {"stop.gpx", "GEO.EXE", "STOP.TRP", "--pace", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "trakgpx: STOP.TRP written over GEO.EXE: 1201 track points as 120 segments (one every 10 s of the ride's "
            "0:20:00), 0 notes, 65 km, 2024-05-01\n");
  const TripDocument trip = ReadTrip(folder.path, "STOP.TRP");
  ASSERT_EQ(trip.segmentCount, 121) << "the origin and 1200 s / 10 s";
  // Ten minutes at 10 s an element: 60 elements standing at the stop.
  const StandingRun stop = LongestStandingRun(trip);
  EXPECT_EQ(stop.length, 60);
  EXPECT_EQ(stop.x, 500);
  EXPECT_EQ(stop.y, 400);
  EXPECT_EQ(trip.track[31], (TrackSegment{490, 500, 400, 400, 255})) << "the last 10 s before the stop";
  EXPECT_EQ(trip.track[32], (TrackSegment{500, 500, 400, 400, 255})) << "the first 10 s of it";
  EXPECT_EQ(trip.track[91], (TrackSegment{500, 500, 400, 400, 255})) << "the last 10 s of it";
  EXPECT_EQ(trip.track[92], (TrackSegment{500, 500, 400, 390, 255})) << "moving on";
  // Moving, each element is the ten pixels ridden in its ten seconds.
  EXPECT_EQ(trip.track[2], (TrackSegment{200, 210, 400, 400, 255}));
  EXPECT_EQ(trip.track[121], (TrackSegment{500, 500, 110, 100, 255}));
  for (int k = 3; k <= trip.segmentCount; ++k) {
    EXPECT_EQ(trip.track[k].xFrom, trip.track[k - 1].xTo) << k;
    EXPECT_EQ(trip.track[k].yFrom, trip.track[k - 1].yTo) << k;
  }
}

struct PaceCase {
  const char* name;
  std::vector<FixturePoint> (*ride)();
  std::string pace;
  int elements;         // of the trip: the origin and one for every pace seconds
  std::string making;   // what the summary says of the segments
};

void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }

const PaceCase kPaces[] = {
    {"twenty_minutes_at_a_minute", RideWithAStop, "60", 21, "20 segments (one every 60 s of the ride's 0:20:00)"},
    {"twenty_minutes_at_seven_seconds", RideWithAStop, "7", 173, "172 segments (one every 7 s of the ride's 0:20:00)"},
    {"twenty_minutes_at_a_second", RideWithAStop, "1", 1201, "1200 segments (one every 1 s of the ride's 0:20:00)"},
    {"twenty_minutes_fit_at_a_second", RideWithAStop, "auto", 1201, "1200 segments (one every 1 s of the ride's 0:20:00)"},
    {"a_pace_longer_than_the_ride", RideWithAStop, "3600", 2, "1 segment (one every 3600 s of the ride's 0:20:00)"},
    {"ten_hours_at_ten_seconds", LongRide, "10", 3601, "3600 segments (one every 10 s of the ride's 10:00:00)"},
    // 36,000 s fit 4,999 segments at 8 s (4,500), not at 7 (5,143).
    {"ten_hours_fit_at_eight_seconds", LongRide, "auto", 4501, "4500 segments (one every 8 s of the ride's 10:00:00)"},
};

class TrakgpxPaces : public ::testing::TestWithParam<PaceCase> {};

TEST_P(TrakgpxPaces, GiveAnElementForEveryPaceSecondsOfTheRide) {
  const PaceCase& c = GetParam();
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx", OneTrackGpx(c.ride()));
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP", "--pace", c.pace});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(c.making + ", 0 notes, "), std::string::npos) << run.out;
  EXPECT_EQ(ReadTrip(folder.path, "RIDE.TRP").segmentCount, c.elements);
}

INSTANTIATE_TEST_SUITE_P(Rides, TrakgpxPaces, ::testing::ValuesIn(kPaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrakgpxPace, PointsWithoutAUsableTimeAreLeftOutWithAWarning) {
  GpxFolder folder;
  std::vector<FixturePoint> points = RideWithAStop();
  points[100].time = "";                      // none
  points[101].time = "yesterday";             // not a time
  points[102].time = RideTime(50);            // before the point timed before it
  points[103].time = RideTime(103);           // taken again
  WriteText(folder.path / "gaps.gpx", OneTrackGpx(points));
  ProgramRun run = RunTrakgpx(folder, {"gaps.gpx", "GEO.EXE", "GAPS.TRP", "--pace", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "trakgpx: warning: 3 of 1201 track points have no usable time and were left out of the pace\n");
  const TripDocument trip = ReadTrip(folder.path, "GAPS.TRP");
  ASSERT_EQ(trip.segmentCount, 121);
  EXPECT_EQ(trip.track[11], (TrackSegment{290, 300, 400, 400, 255})) << "the time between interpolated";
}

TEST(TrakgpxPace, EveryTrackJoinedKeepsTheTimeBetweenThem) {
  // Two tracks of a handheld with the receiver off for twenty minutes
  // between them, standing at one place: the pause is a run of elements.
  GpxFolder folder;
  const FixtureTrack morning{"ACTIVE LOG", "", {Timed(Line(AtPixel(200, 300), AtPixel(500, 300), 301), 0, 1)}};
  const FixtureTrack afternoon{"ACTIVE LOG #2", "", {Timed(Line(AtPixel(500, 300), AtPixel(500, 600), 301), 1500, 1)}};
  WriteText(folder.path / "day.gpx", GpxDocument({morning, afternoon}));
  ProgramRun run = RunTrakgpx(folder, {"day.gpx", "GEO.EXE", "DAY.TRP", "--track", "all", "--pace", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const TripDocument trip = ReadTrip(folder.path, "DAY.TRP");
  ASSERT_EQ(trip.segmentCount, 31) << "1800 s at 60 s";
  const StandingRun pause = LongestStandingRun(trip);
  EXPECT_EQ(pause.length, 20);
  EXPECT_EQ(pause.x, 500);
  EXPECT_EQ(pause.y, 300);
}

}  // namespace
