#include "trakgpx/route_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

bool InsideDrawingArea(const ScreenSpot& spot) {
  // NaN compares false, and so counts as outside.
  return spot.x >= kDrawLeft && spot.x < kDrawRight + 1 && spot.y >= kDrawTop && spot.y < kDrawBottom + 1;
}

ScreenSpot IntoDrawingArea(const ScreenSpot& spot) {
  auto hold = [](double value, double low, double high) { return value >= low ? std::min(value, high) : low; };
  return {hold(spot.x, kDrawLeft, kDrawRight), hold(spot.y, kDrawTop, kDrawBottom)};
}

// For each point, the largest tolerance at which Douglas-Peucker still keeps
// it: the splits form one tree whatever the tolerance, and a split happens
// while the span's farthest point lies beyond the tolerance, so a point is
// kept exactly while the tolerance is below the smallest farthest-distance on
// its way down the tree. So one pass serves every tolerance.
//
// Splitting at the farthest point can take n^2 steps on a hostile ride;
// once the steps pass a few n log n, the spans left are split at their
// middle, which still keeps every left-out point within the tolerance of
// the route and ends in another n log n.
std::vector<double> KeepingTolerances(const std::vector<ScreenSpot>& p) {
  const std::size_t n = p.size();
  std::vector<double> tolerance(n, 0.0);
  if (n == 0) return tolerance;
  tolerance.front() = tolerance.back() = kUnlimited;
  const double steps = static_cast<double>(n) * (std::log2(static_cast<double>(n)) + 1);
  const double budget = 4 * steps + 1e6;
  double spent = 0;

  struct Span {
    std::size_t first, last;
    double limit;  // the smallest farthest-distance above this span
  };
  std::vector<Span> spans = {{0, n - 1, kUnlimited}};
  while (!spans.empty()) {
    const Span span = spans.back();
    spans.pop_back();
    if (span.last - span.first < 2) continue;
    std::size_t split = span.first + 1;
    double farthest = -1;
    for (std::size_t k = span.first + 1; k < span.last; ++k) {
      const double d = DistanceToSegment(p[k], p[span.first], p[span.last]);
      if (d > farthest) {
        farthest = d;
        split = k;
      }
    }
    spent += static_cast<double>(span.last - span.first - 1);
    if (spent > budget) split = span.first + (span.last - span.first) / 2;
    const double limit = std::min(farthest, span.limit);
    tolerance[split] = limit;
    spans.push_back({span.first, split, limit});
    spans.push_back({split, span.last, limit});
  }
  return tolerance;
}

}  // namespace

double DistanceToSegment(const ScreenSpot& p, const ScreenSpot& a, const ScreenSpot& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

ScreenPixel DrawingAreaPixel(const ScreenSpot& spot) {
  const ScreenSpot inside = IntoDrawingArea(spot);
  return {static_cast<int>(std::floor(inside.x)), static_cast<int>(std::floor(inside.y))};
}

int NearestSegment(const RouteShape& shape, const ScreenPixel& pixel) {
  auto spot = [](const ScreenPixel& p) { return ScreenSpot{static_cast<double>(p.x), static_cast<double>(p.y)}; };
  int nearest = 0;
  double nearestDistance = kUnlimited;
  for (std::size_t k = 1; k < shape.points.size(); ++k) {
    const double d = DistanceToSegment(spot(pixel), spot(shape.points[k - 1]), spot(shape.points[k]));
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = static_cast<int>(k);
    }
  }
  return nearest;
}

RouteShape ShapeRoute(const std::vector<ScreenSpot>& spots, int mostSegments) {
  RouteShape shape;
  // Each spot as the pixel of the drawing area it lies in (or nearest to),
  // consecutive spots in one pixel merged into one point.
  std::vector<ScreenSpot> pixels;
  ScreenPixel last{-1, -1};
  for (const ScreenSpot& spot : spots) {
    if (!InsideDrawingArea(spot)) ++shape.pointsOutside;
    const ScreenPixel pixel = DrawingAreaPixel(spot);
    if (!pixels.empty() && pixel == last) continue;
    pixels.push_back({static_cast<double>(pixel.x), static_cast<double>(pixel.y)});
    last = pixel;
  }
  if (pixels.empty()) return shape;
  const std::vector<double> keeping = KeepingTolerances(pixels);

  // The tolerance grows step by step until the kept points fit.
  shape.tolerance = kFirstTolerance;
  for (;;) {
    const auto kept = std::count_if(keeping.begin(), keeping.end(), [&](double t) { return t > shape.tolerance; });
    if (kept - 1 <= std::max(mostSegments, 1)) break;
    shape.tolerance *= kToleranceStep;
  }
  for (std::size_t k = 0; k < pixels.size(); ++k) {
    if (!(keeping[k] > shape.tolerance)) continue;
    const ScreenPixel pixel{static_cast<int>(pixels[k].x), static_cast<int>(pixels[k].y)};
    if (shape.points.empty() || !(pixel == shape.points.back())) shape.points.push_back(pixel);
  }
  if (shape.points.size() == 1) shape.points.push_back(shape.points.front());
  return shape;
}
