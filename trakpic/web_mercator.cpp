/*
 * Converts degrees to Web Mercator metres and back, each pair being inverses; northing grows ever
 * faster towards the poles, and about 85.05 degrees meets the square's edge.
 */
#include "trakpic/web_mercator.h"

#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

}  // namespace

double MercatorEasting(double longitude) { return kMercatorRadius * longitude * kDegree; }

double MercatorNorthing(double latitude) { return kMercatorRadius * std::asinh(std::tan(latitude * kDegree)); }

double LongitudeOfEasting(double easting) { return easting / kMercatorRadius / kDegree; }

double LatitudeOfNorthing(double northing) { return std::atan(std::sinh(northing / kMercatorRadius)) / kDegree; }
