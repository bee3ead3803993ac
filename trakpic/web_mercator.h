// Web Mercator (EPSG:3857), as web maps and their tiles use it: the sphere
// of the WGS 84 equator's radius, the square world of +-pi R on both axes.
#pragma once

constexpr double kMercatorRadius = 6378137.0;
constexpr double kMercatorHalfWorld = 20037508.342789244;  // pi R

// Metres east of Greenwich and north of the equator.
double MercatorEasting(double longitude);
double MercatorNorthing(double latitude);
double LongitudeOfEasting(double easting);
double LatitudeOfNorthing(double northing);
