// The demo ride there and back: JAZERO.GPX made into a trip over KRAJINA.EXE
// as the README shows, and the trip exported as GPX again. Every point that
// comes back lies within one pixel of the ride (a pixel's size on the ground
// at that place), both read by GPSBabel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/trakgpx/gpx_fixtures.h"

namespace {

struct Position {
  double lat = 0;
  double lon = 0;
};

// The track points of a GPX file in order, as GPSBabel reads them.
std::vector<Position> TrackPoints(const TestFolder& folder, const std::string& gpx) {
  ProgramRun run =
      RunProgramWithArguments(folder.path, TRAK_GPSBABEL, {"-t", "-i", "gpx", "-f", gpx, "-o", "unicsv", "-F", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<Position> points;
  const std::vector<std::string> lines = run.OutLines();
  if (lines.empty()) return points;
  EXPECT_EQ(lines[0].rfind("No,Latitude,Longitude", 0), 0u) << lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream fields(lines[i]);
    std::string number, lat, lon;
    std::getline(fields, number, ',');
    std::getline(fields, lat, ',');
    std::getline(fields, lon, ',');
    points.push_back({std::stod(lat), std::stod(lon)});
  }
  return points;
}

constexpr double kEarthRadiusMetres = 6371008.8;
constexpr double kRadian = 3.14159265358979323846 / 180;

// Metres east and north of `origin`, on a plane touching the sphere there:
// exact enough over the few hundred metres between a point and the ride.
struct Flat {
  double east = 0;
  double north = 0;
};
Flat Around(const Position& origin, const Position& p) {
  return {(p.lon - origin.lon) * kRadian * kEarthRadiusMetres * std::cos(origin.lat * kRadian),
          (p.lat - origin.lat) * kRadian * kEarthRadiusMetres};
}

double MetresToRide(const Position& point, const std::vector<Position>& ride) {
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < ride.size(); ++i) {
    const Flat a = Around(point, ride[i - 1]), b = Around(point, ride[i]);
    const double dx = b.east - a.east, dy = b.north - a.north, length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(-(a.east * dx + a.north * dy) / length, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(a.east + t * dx, a.north + t * dy));
  }
  return nearest;
}

double HaversineKm(const Position& a, const Position& b) {
  const double h = std::pow(std::sin((b.lat - a.lat) * kRadian / 2), 2) +
                   std::cos(a.lat * kRadian) * std::cos(b.lat * kRadian) * std::pow(std::sin((b.lon - a.lon) * kRadian / 2), 2);
  return 2 * kEarthRadiusMetres / 1000 * std::asin(std::sqrt(h));
}

TEST(ExportRoundTrip, TheDemoRideComesBackWithinOnePixelOfItself) {
  TestFolder folder;
  ProgramRun import = RunTrakgpx(folder, {"JAZERO.GPX", "KRAJINA.EXE", "JAZERO.TRP"});
  ASSERT_EQ(import.exitCode, 0) << import.err;
  ProgramRun run = RunTrakgpx(folder, {"JAZERO.TRP", "SPAT.gpx"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const TripDocument trip = ReadTrip(folder.path, "JAZERO.TRP");

  const std::vector<Position> ride = TrackPoints(folder, "JAZERO.GPX");
  const std::vector<Position> back = TrackPoints(folder, "SPAT.gpx");
  ASSERT_GT(ride.size(), 1000u);
  // The route is one chain: its start and every element's end.
  ASSERT_EQ(back.size(), trip.segmentCount - 1u + 1u);

  Georeference krajina;
  std::string whyNot;
  ASSERT_TRUE(ReadGeoreference((folder.path / "KRAJINA.EXE").string(), &krajina, &whyNot)) << whyNot;
  const double degreesPerPixel = (krajina.bounds.east - krajina.bounds.west) / krajina.width;
  double farthest = 0, lengthKm = 0;
  for (std::size_t i = 0; i < back.size(); ++i) {
    // Web Mercator keeps shapes: a pixel is as tall on the ground as it is wide.
    const double pixelMetres = degreesPerPixel * kRadian * kEarthRadiusMetres * std::cos(back[i].lat * kRadian);
    const double metres = MetresToRide(back[i], ride);
    EXPECT_LE(metres, pixelMetres) << "point " << i + 1 << " of " << back.size();
    farthest = std::max(farthest, metres / pixelMetres);
    if (i > 0) lengthKm += HaversineKm(back[i - 1], back[i]);
  }
  std::printf("farthest point from the ride: %.2f pixels\n", farthest);

  // The length it tells, measured here on the points as GPSBabel read them
  // (to 6 decimals), beside the trip's own figure.
  const std::string tail = " km measured, the trip says " + std::to_string(trip.distanceKm) + " km\n";
  const std::size_t tailAt = run.out.rfind(tail);
  ASSERT_NE(tailAt, std::string::npos) << run.out;
  ASSERT_EQ(tailAt + tail.size(), run.out.size()) << run.out;
  const std::size_t figureAt = run.out.rfind(", ", tailAt) + 2;
  EXPECT_NEAR(std::atof(run.out.substr(figureAt, tailAt - figureAt).c_str()), lengthKm, 0.06) << run.out;
  EXPECT_EQ(run.out.rfind("trakgpx: SPAT.gpx written from JAZERO.TRP over KRAJINA.EXE: " +
                              std::to_string(back.size()) + " track points in 1 track segment, 5 waypoints, ",
                          0),
            0u)
      << run.out;
}

}  // namespace
