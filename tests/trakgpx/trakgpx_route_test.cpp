// The route trakgpx writes: a long straight ride as a handful of segments, a
// long winding one fitted into the track with as many of its corners as the
// track holds, points outside the drawing area
// moved to its edge, and the segments chained end to start in the colour
// asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/trakgpx/gpx_fixtures.h"

namespace {

// How far the ride's points lie from the trip's route at most, in pixels.
double FarthestFromRoute(const TripDocument& trip, const std::vector<FixturePoint>& points) {
  double farthest = 0;
  for (const FixturePoint& point : points) {
    // The pixel the point lies in, by the plate carree of the test picture.
    const double x = std::floor((point.lon - 17) * 1024);
    const double y = std::floor((49 - point.lat) * 768);
    farthest = std::max(farthest, DistanceToRoute(trip, x, y));
  }
  return farthest;
}

void ExpectChained(const TripDocument& trip, int colour) {
  EXPECT_EQ(trip.track[1], TrackSegment{}) << "the origin element";
  for (int k = 2; k <= trip.segmentCount; ++k) {
    EXPECT_EQ(trip.track[k].colour, colour) << k;
    if (k > 2) {
      EXPECT_EQ(trip.track[k].xFrom, trip.track[k - 1].xTo) << k;
      EXPECT_EQ(trip.track[k].yFrom, trip.track[k - 1].yTo) << k;
    }
  }
}

TEST(TrakgpxRoute, StraightRideOfTenThousandPointsIsAHandfulOfSegmentsNearTheRide) {
  GpxFolder folder;
  const std::vector<FixturePoint> points = Line(AtPixel(100, 600), AtPixel(900, 100), 10000);
  WriteText(folder.path / "line.gpx", OneTrackGpx(points));
  ProgramRun run = RunTrakgpx(folder, {"line.gpx", "GEO.EXE", "LINE.TRP", "--colour", "224"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  TripDocument trip = ReadTrip(folder.path, "LINE.TRP");
  EXPECT_GE(trip.segmentCount, 2);
  EXPECT_LE(trip.segmentCount, 6) << "at most five segments";
  ExpectChained(trip, 224);
  EXPECT_EQ(trip.track[2].xFrom, 100);
  EXPECT_EQ(trip.track[2].yFrom, 600);
  EXPECT_EQ(trip.track[trip.segmentCount].xTo, 900);
  EXPECT_EQ(trip.track[trip.segmentCount].yTo, 100);
  EXPECT_LE(FarthestFromRoute(trip, points), 1.0 + 1e-9);
  EXPECT_NE(run.out.find("10000 track points as "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(within 1.00 pixels)"), std::string::npos) << run.out;
}

TEST(TrakgpxRoute, MeridianOverAWebMercatorPictureIsOneVerticalLine) {
  GpxFolder folder;
  const Georeference mercator = FullScreenPicture(MapProjection::kWebMercator);
  WriteGeoPicture(folder.path, "MERC.EXE", &mercator, 7);
  // Along 17.5 degrees east, the middle column, from near the south edge to
  // near the north edge.
  WriteText(folder.path / "north.gpx", OneTrackGpx(Line({48.1, 17.5, ""}, {48.9, 17.5, ""}, 10000)));
  ProgramRun run = RunTrakgpx(folder, {"north.gpx", "MERC.EXE", "N.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "N.TRP");
  ASSERT_GE(trip.segmentCount, 2);
  EXPECT_LE(trip.segmentCount, 6);
  ExpectChained(trip, 255);
  for (int k = 2; k <= trip.segmentCount; ++k) {
    EXPECT_EQ(trip.track[k].xFrom, 512) << k;
    EXPECT_EQ(trip.track[k].xTo, 512) << k;
    EXPECT_LT(trip.track[k].yTo, trip.track[k].yFrom) << "northwards";
  }
}

// The tolerance the summary line reports ("(within 1.95 pixels)").
double ReportedTolerance(const std::string& out) {
  const std::string mark = "(within ";
  const size_t at = out.find(mark);
  return at == std::string::npos ? -1 : std::stod(out.substr(at + mark.size()));
}

TEST(TrakgpxRoute, HundredThousandPointRideFitsTheTrackAndStaysNearTheRide) {
  GpxFolder folder;
  // Twelve turns of a spiral over the drawing area with a GPS receiver's
  // jitter of a few pixels: far more corners than the track can hold.
  std::vector<FixturePoint> points;
  const int count = 100000;
  uint32_t noise = 12345;
  auto jitter = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * 5;
  };
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / (count - 1);
    const double angle = t * 12 * 2 * 3.14159265358979;
    const double radius = 20 + 320 * t;
    points.push_back(AtPixel(511 + 1.3 * radius * std::cos(angle) + jitter(), 392 + radius * std::sin(angle) + jitter()));
  }
  WriteText(folder.path / "spiral.gpx", OneTrackGpx(points));
  ProgramRun run = RunTrakgpx(folder, {"spiral.gpx", "GEO.EXE", "SPIRAL.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "SPIRAL.TRP");
  EXPECT_LE(trip.segmentCount, 5000);
  EXPECT_GT(trip.segmentCount, 2500) << "the track's room is used, not thrown away";
  ExpectChained(trip, 255);
  const double tolerance = ReportedTolerance(run.out);
  EXPECT_GT(tolerance, 1.0) << run.out;
  EXPECT_LT(tolerance, 6.0) << run.out;
  EXPECT_LE(FarthestFromRoute(trip, points), tolerance + 1e-9);
  EXPECT_NE(run.out.find("100000 track points as "), std::string::npos) << run.out;
}

TEST(TrakgpxRoute, RideOfSlightlyMoreCornersThanTheTrackHoldsKeepsNearlyAllOfThem) {
  GpxFolder folder;
  // Ten rows of 510 points, each point a corner of a zigzag of 2 to 8
  // pixels: 5,100 corners, a hundred too many.
  std::vector<FixturePoint> points;
  uint32_t noise = 4711;
  for (int row = 0; row < 10; ++row) {
    for (int i = 0; i < 510; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double amplitude = 2 + 6 * static_cast<double>(noise >> 8) / (1u << 24);
      const int along = row % 2 == 0 ? i : 509 - i;
      points.push_back(AtPixel(30.05 + 1.9 * along, 90 + 65 * row + (i % 2 == 0 ? amplitude : -amplitude)));
    }
  }
  WriteText(folder.path / "zigzag.gpx", OneTrackGpx(points));
  ProgramRun run = RunTrakgpx(folder, {"zigzag.gpx", "GEO.EXE", "ZIGZAG.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "ZIGZAG.TRP");
  EXPECT_LE(trip.segmentCount - 1, 4999);
  EXPECT_GE(trip.segmentCount - 1, 4950) << "the track's room is used, but for points that drop out together";
  ExpectChained(trip, 255);
  const double tolerance = ReportedTolerance(run.out);
  EXPECT_GT(tolerance, 1.0) << run.out;
  EXPECT_LE(FarthestFromRoute(trip, points), tolerance + 1e-9) << run.out;
}

TEST(TrakgpxRoute, PointsOutsideTheDrawingAreaAreMovedToItsEdgeWithAWarning) {
  GpxFolder folder;
  // From the middle up into the top band (rows 0..49 are the editor's bars),
  // along it and back down: 100 of the 300 points lie in the band.
  std::vector<FixturePoint> points = Line(AtPixel(300, 400), AtPixel(300, 60), 100);
  for (const FixturePoint& point : Line(AtPixel(300, 20), AtPixel(600, 20), 100)) points.push_back(point);
  for (const FixturePoint& point : Line(AtPixel(600, 60), AtPixel(600, 400), 100)) points.push_back(point);
  WriteText(folder.path / "top.gpx", OneTrackGpx(points));
  ProgramRun run = RunTrakgpx(folder, {"top.gpx", "GEO.EXE", "TOP.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "trakgpx: warning: 100 of 300 track points lie outside the drawing area (x 22..1000, y 50..735) and were "
            "moved to its edge\n");
  TripDocument trip = ReadTrip(folder.path, "TOP.TRP");
  int minimumY = 1000;
  bool alongTheEdge = false;
  for (int k = 2; k <= trip.segmentCount; ++k) {
    minimumY = std::min<int>({minimumY, trip.track[k].yFrom, trip.track[k].yTo});
    alongTheEdge |= trip.track[k].yFrom == 50 && trip.track[k].yTo == 50 && trip.track[k].xTo - trip.track[k].xFrom > 200;
  }
  EXPECT_EQ(minimumY, 50);
  EXPECT_TRUE(alongTheEdge);
}

TEST(TrakgpxRoute, RideThatNeverMovesAPixelIsOneSegmentOnItsPoint) {
  GpxFolder folder;
  WriteText(folder.path / "still.gpx", OneTrackGpx({AtPixel(500, 400), AtPixel(500.2, 400.1), AtPixel(500.1, 400.3)}));
  ProgramRun run = RunTrakgpx(folder, {"still.gpx", "GEO.EXE", "STILL.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TripDocument trip = ReadTrip(folder.path, "STILL.TRP");
  ASSERT_EQ(trip.segmentCount, 2);
  EXPECT_EQ(trip.track[2], (TrackSegment{500, 500, 400, 400, 255}));
}

}  // namespace
