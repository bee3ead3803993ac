#include "trakgpx/route_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <queue>

namespace {

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

ScreenSpot IntoDrawingArea(const ScreenSpot& spot) {
  auto hold = [](double value, double low, double high) { return value >= low ? std::min(value, high) : low; };
  return {hold(spot.x, kDrawLeft, kDrawRight), hold(spot.y, kDrawTop, kDrawBottom)};
}

ScreenSpot SpotOf(const PathPixel& pixel) { return {static_cast<double>(pixel.x), static_cast<double>(pixel.y)}; }

// A stretch of the ride between two points of the route, and its point
// farthest from the line between them.
struct Span {
  std::size_t first, last;
  std::size_t split;  // where it is split when it is: the farthest point, or the middle
  double farthest;    // how far its farthest point lies from the line
};

// The order spans are split in: the farthest first; of equal ones, the
// earlier along the ride.
struct LessFar {
  bool operator()(const Span& a, const Span& b) const {
    return a.farthest != b.farthest ? a.farthest < b.farthest : a.first > b.first;
  }
};

// Douglas-Peucker with a budget of points: the span whose farthest point
// lies farthest from the route is split there, again and again, until the
// route holds mostPoints points or every span lies within kFirstTolerance.
// What is left out then lies within the farthest distance of the spans not
// split, which is the tolerance. A route that fits at kFirstTolerance is the
// one Douglas-Peucker gives at that tolerance.
//
// Finding the farthest points can take n^2 steps on a hostile ride; once the
// steps pass a few n log n, spans are split at their middle, which still
// keeps every left-out point within the tolerance and ends in another n log
// n.
struct Simplification {
  const std::vector<PathPixel>& pixels;
  double budget;
  double spent = 0;

  Span Measure(std::size_t first, std::size_t last) {
    const ScreenSpot a = SpotOf(pixels[first]), b = SpotOf(pixels[last]);
    Span span{first, last, first + 1, -1};
    for (std::size_t k = first + 1; k < last; ++k) {
      const double d = DistanceToSegment(SpotOf(pixels[k]), a, b);
      if (d > span.farthest) {
        span.farthest = d;
        span.split = k;
      }
    }
    spent += static_cast<double>(last - first - 1);
    if (spent > budget) span.split = first + (last - first) / 2;
    return span;
  }
};

// The indices of the pixels the route keeps, in order, and the tolerance.
std::vector<std::size_t> KeptPoints(const std::vector<PathPixel>& pixels, std::size_t mostPoints, double* tolerance) {
  const std::size_t n = pixels.size();
  *tolerance = kFirstTolerance;
  std::vector<std::size_t> kept = {0};
  if (n > 1) kept.push_back(n - 1);
  const double steps = static_cast<double>(n) * (std::log2(static_cast<double>(std::max<std::size_t>(n, 1))) + 1);
  Simplification simplification{pixels, 4 * steps + 1e6};
  std::priority_queue<Span, std::vector<Span>, LessFar> spans;
  if (n > 2) spans.push(simplification.Measure(0, n - 1));
  while (!spans.empty() && spans.top().farthest > kFirstTolerance) {
    if (kept.size() >= mostPoints) {
      *tolerance = spans.top().farthest;
      break;
    }
    const Span span = spans.top();
    spans.pop();
    kept.push_back(span.split);
    if (span.split - span.first >= 2) spans.push(simplification.Measure(span.first, span.split));
    if (span.last - span.split >= 2) spans.push(simplification.Measure(span.split, span.last));
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

}  // namespace

bool InsideDrawingArea(const ScreenSpot& spot) {
  // NaN compares false, and so counts as outside.
  return spot.x >= kDrawLeft && spot.x < kDrawRight + 1 && spot.y >= kDrawTop && spot.y < kDrawBottom + 1;
}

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

PathPixel DrawingAreaPathPixel(const ScreenSpot& spot) {
  const ScreenPixel pixel = DrawingAreaPixel(spot);
  return {static_cast<int16_t>(pixel.x), static_cast<int16_t>(pixel.y)};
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

void AddRouteSpot(RoutePixels* route, const ScreenSpot& spot) {
  if (!InsideDrawingArea(spot)) ++route->spotsOutside;
  const PathPixel pixel = DrawingAreaPathPixel(spot);
  if (route->pixels.empty() || !(pixel == route->pixels.back())) route->pixels.push_back(pixel);
}

RouteShape ShapeRoute(const RoutePixels& route, int mostSegments) {
  RouteShape shape;
  shape.pointsOutside = route.spotsOutside;
  if (route.pixels.empty()) return shape;
  const std::size_t mostPoints = static_cast<std::size_t>(std::max(mostSegments, 1)) + 1;
  for (std::size_t k : KeptPoints(route.pixels, mostPoints, &shape.tolerance)) {
    const ScreenPixel pixel{route.pixels[k].x, route.pixels[k].y};
    if (shape.points.empty() || !(pixel == shape.points.back())) shape.points.push_back(pixel);
  }
  if (shape.points.size() == 1) shape.points.push_back(shape.points.front());
  return shape;
}

RouteShape ShapeRoute(const std::vector<ScreenSpot>& spots, int mostSegments) {
  RoutePixels route;
  for (const ScreenSpot& spot : spots) AddRouteSpot(&route, spot);
  return ShapeRoute(route, mostSegments);
}
