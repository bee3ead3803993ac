/*
 * Turns two positions in degrees into kilometres along the sphere, with no state between calls.
 */
#include "trakgpx/ride_distance.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegree = 3.14159265358979323846 / 180;
}  // namespace

double GreatCircleKm(const GpxPoint& a, const GpxPoint& b) {
  const double halfLatitude = std::sin((b.latitude - a.latitude) * kDegree / 2);
  const double halfLongitude = std::sin((b.longitude - a.longitude) * kDegree / 2);
  const double h = halfLatitude * halfLatitude +
                   std::cos(a.latitude * kDegree) * std::cos(b.latitude * kDegree) * halfLongitude * halfLongitude;
  // Rounding can lift h just past 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}
