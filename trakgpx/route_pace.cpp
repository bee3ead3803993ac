/*
 * Collects timed pixels while the ride is read, then samples them at even steps of time.
 * AddTimedSpot refuses times that go back, and the rest relies on that order: PaceRoute walks the
 * knots once, with an index that never moves back.
 */
#include "trakgpx/route_pace.h"

#include <cmath>
#include <cstddef>

namespace {

// The pixel the rider was in at `at` seconds after the first time, with
// `knot` the last knot at or before it (advanced here as the moments grow).
ScreenPixel PixelAt(const std::vector<TimedPixel>& knots, double at, std::size_t* knot) {
  while (*knot + 1 < knots.size() && knots[*knot + 1].seconds <= at) ++*knot;
  const TimedPixel& from = knots[*knot];
  if (*knot + 1 == knots.size()) return {from.pixel.x, from.pixel.y};
  const TimedPixel& to = knots[*knot + 1];
  // The next knot is later than `at` and this one is not, so the divisor is above zero. Between x
  // 100 at 10 s and x 104 at 20 s, 15 s gives 102.
  const double share = (at - from.seconds) / (to.seconds - from.seconds);
  auto along = [share](int a, int b) { return static_cast<int>(std::lround(a + share * (b - a))); };
  return {along(from.pixel.x, to.pixel.x), along(from.pixel.y, to.pixel.y)};
}

}  // namespace

void AddTimedSpot(RideTimes* times, const ScreenSpot& spot, double seconds) {
  // Before the first usable time lastSeconds is NaN and the comparison is false, so that time is
  // accepted.
  if (std::isnan(seconds) || seconds < times->lastSeconds) {
    ++times->untimed;
    return;
  }
  if (std::isnan(times->firstSeconds)) times->firstSeconds = seconds;
  times->lastSeconds = seconds;
  if (!InsideDrawingArea(spot)) ++times->spotsOutside;
  const TimedPixel knot{DrawingAreaPathPixel(spot), static_cast<float>(seconds - times->firstSeconds)};
  std::vector<TimedPixel>& knots = times->knots;
  const std::size_t n = knots.size();
  // A third point in one pixel only moves the run's last time.
  if (n >= 2 && knots[n - 1].pixel == knot.pixel && knots[n - 2].pixel == knot.pixel)
    knots.back().seconds = knot.seconds;
  else
    knots.push_back(knot);
}

double RideSeconds(const RideTimes& times) {
  return std::isnan(times.firstSeconds) ? 0 : times.lastSeconds - times.firstSeconds;
}

long PacedSegments(double seconds, long pace) {
  return static_cast<long>(std::ceil(seconds / static_cast<double>(pace)));
}

long FittingPace(double seconds, int mostSegments) {
  // The loops correct any rounding in the division. For 1000 s and 300 segments the pace is 4: it
  // needs 250 segments, while 3 would need 334.
  long pace = std::max(1L, static_cast<long>(std::ceil(seconds / mostSegments)));
  while (PacedSegments(seconds, pace) > mostSegments) ++pace;
  while (pace > 1 && PacedSegments(seconds, pace - 1) <= mostSegments) --pace;
  return pace;
}

RouteShape PaceRoute(const RideTimes& times, long pace) {
  RouteShape shape;
  shape.pointsOutside = times.spotsOutside;
  if (times.knots.empty()) return shape;
  const long segments = PacedSegments(RideSeconds(times), pace);
  std::size_t knot = 0;
  for (long k = 0; k < segments; ++k)
    shape.points.push_back(PixelAt(times.knots, static_cast<double>(k) * static_cast<double>(pace), &knot));
  // 61 s at pace 30 gives points at 0, 30 and 60 s, then this one at 61 s.
  const PathPixel& end = times.knots.back().pixel;
  shape.points.push_back({end.x, end.y});
  return shape;
}
