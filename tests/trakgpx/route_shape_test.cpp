// The route's shape called directly, on rides no GPS would record: one whose
// simplification would take n^2 steps, and the limits of the track, used to
// the last segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "trakgpx/route_shape.h"

namespace {

// A trip holds 5000 route elements: the origin and 4999 segments.
constexpr int kTripSegments = 4999;

double DistanceToPolyline(const std::vector<ScreenPixel>& route, double x, double y) {
  double nearest = 1e300;
  for (std::size_t k = 1; k < route.size(); ++k) {
    const double ax = route[k - 1].x, ay = route[k - 1].y, dx = route[k].x - ax, dy = route[k].y - ay;
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return nearest;
}

void ExpectRideWithinTolerance(const RouteShape& shape, const std::vector<ScreenSpot>& spots, int mostSegments) {
  ASSERT_GE(shape.points.size(), 2u);
  EXPECT_LE(shape.points.size() - 1, static_cast<std::size_t>(mostSegments));
  EXPECT_EQ(shape.points.front(), (ScreenPixel{static_cast<int>(spots.front().x), static_cast<int>(spots.front().y)}));
  EXPECT_EQ(shape.points.back(), (ScreenPixel{static_cast<int>(spots.back().x), static_cast<int>(spots.back().y)}));
  double farthest = 0;
  for (const ScreenSpot& spot : spots)
    farthest = std::max(farthest, DistanceToPolyline(shape.points, std::floor(spot.x), std::floor(spot.y)));
  EXPECT_LE(farthest, shape.tolerance + 1e-9);
}

TEST(RouteShape, ZigzagThatDefeatsTheUsualSplitStillEndsWithinItsTolerance) {
  // Each zig is the farthest point from the line to the end, so splitting
  // there peels one point at a time: 20,000 points, 200 million steps.
  std::vector<ScreenSpot> spots;
  const int count = 20000;
  for (int k = 0; k < count; ++k) {
    const double amplitude = 330.0 * (count - k) / count;
    spots.push_back({22 + 978.0 * k / count, 392 + (k % 2 == 0 ? amplitude : -amplitude)});
  }
  spots.push_back({1000, 392});
  const RouteShape shape = ShapeRoute(spots);
  ExpectRideWithinTolerance(shape, spots, kTripSegments);
  EXPECT_EQ(shape.pointsOutside, 0);
}

TEST(RouteShape, TightLimitIsFilledAndRaisesTheTolerance) {
  // A circle of radius 300 in 2,000 points, allowed 8 segments.
  std::vector<ScreenSpot> spots;
  for (int k = 0; k <= 2000; ++k) {
    const double angle = k * 2 * 3.14159265358979 / 2000;
    spots.push_back({511 + 300 * std::cos(angle), 392 + 300 * std::sin(angle)});
  }
  const RouteShape loose = ShapeRoute(spots, 8);
  ExpectRideWithinTolerance(loose, spots, 8);
  EXPECT_EQ(loose.points.size(), 9u) << "all 8 segments used";
  // An octagon in a circle of radius 300 strays 300 (1 - cos 22.5 degrees) =
  // 22.8 pixels from it; fewer corners stray farther.
  EXPECT_GT(loose.tolerance, 22);
  EXPECT_LT(loose.tolerance, 300);
  const RouteShape fine = ShapeRoute(spots);
  ExpectRideWithinTolerance(fine, spots, kTripSegments);
  EXPECT_DOUBLE_EQ(fine.tolerance, 1.0);
}

TEST(RouteShape, SpotsFarOffTheScreenAndUndefinedOnesStayInTheDrawingArea) {
  const std::vector<ScreenSpot> spots = {{500, 400}, {1e12, -1e12}, {NAN, 300}, {-5, 900}, {600, 400}};
  const RouteShape shape = ShapeRoute(spots);
  EXPECT_EQ(shape.pointsOutside, 3);
  for (const ScreenPixel& p : shape.points) {
    EXPECT_GE(p.x, 22);
    EXPECT_LE(p.x, 1000);
    EXPECT_GE(p.y, 50);
    EXPECT_LE(p.y, 735);
  }
  EXPECT_EQ(shape.points.front(), (ScreenPixel{500, 400}));
  EXPECT_EQ(shape.points.back(), (ScreenPixel{600, 400}));
}

}  // namespace
