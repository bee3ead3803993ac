#include "trakgpx/projection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr double kFarOff = 1e6;  // pixels

// Web Mercator's northing of a latitude (in radians of the equator); finite
// even at the poles, where tan() of the rounded right angle is merely huge.
double MercatorNorthing(double latitude) { return std::asinh(std::tan(latitude * kDegree)); }

// How far down the picture a latitude lies: 0 at the north edge, 1 at the south.
double DownFraction(const Georeference& g, double latitude) {
  const GeoBounds& b = g.bounds;
  if (g.projection == MapProjection::kPlateCarree) return (b.north - latitude) / (b.north - b.south);
  const double north = MercatorNorthing(b.north);
  return (north - MercatorNorthing(latitude)) / (north - MercatorNorthing(b.south));
}

double LatitudeAtFraction(const Georeference& g, double down) {
  const GeoBounds& b = g.bounds;
  if (g.projection == MapProjection::kPlateCarree) return b.north - down * (b.north - b.south);
  const double north = MercatorNorthing(b.north);
  const double northing = north - down * (north - MercatorNorthing(b.south));
  return std::atan(std::sinh(northing)) / kDegree;
}

int PixelAlong(double coordinate, int start, int length) {
  if (coordinate == start + length) return start + length - 1;  // the far edge itself
  if (!(coordinate > -kFarOff)) coordinate = -kFarOff;           // NaN too
  return static_cast<int>(std::floor(std::min(coordinate, kFarOff)));
}

}  // namespace

ScreenSpot ProjectToScreen(const Georeference& g, const GpxPoint& position) {
  const GeoBounds& b = g.bounds;
  const double across = (position.longitude - b.west) / (b.east - b.west);
  return {g.left + across * g.width, g.top + DownFraction(g, position.latitude) * g.height};
}

GpxPoint PositionAtScreen(const Georeference& g, const ScreenSpot& spot) {
  const GeoBounds& b = g.bounds;
  const double across = (spot.x - g.left) / g.width;
  const double down = (spot.y - g.top) / g.height;
  return {LatitudeAtFraction(g, down), b.west + across * (b.east - b.west)};
}

bool InsideBounds(const Georeference& g, const GpxPoint& position) {
  const GeoBounds& b = g.bounds;
  return position.latitude >= b.south && position.latitude <= b.north && position.longitude >= b.west &&
         position.longitude <= b.east;
}

ScreenPixel PixelOf(const Georeference& g, const ScreenSpot& spot) {
  return {PixelAlong(spot.x, g.left, g.width), PixelAlong(spot.y, g.top, g.height)};
}
