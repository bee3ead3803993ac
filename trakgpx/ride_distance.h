// The length of a ride on the Earth taken as a sphere.
#pragma once

#include <vector>

#include "trakgpx/gpx_reader.h"  // GpxPoint

// The mean Earth radius (IUGG).
constexpr double kEarthRadiusKm = 6371.0088;

// The great-circle distance between two positions (haversine).
double GreatCircleKm(const GpxPoint& a, const GpxPoint& b);

// The sum of the great-circle distances between consecutive points.
double RideLengthKm(const std::vector<GpxPoint>& points);
