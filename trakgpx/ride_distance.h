// Distances on the Earth taken as a sphere: a ride is as long as the sum of
// them between its consecutive points.
#pragma once

#include "trakgpx/gpx_reader.h"  // GpxPoint

// The mean Earth radius (IUGG).
constexpr double kEarthRadiusKm = 6371.0088;

// The great-circle distance between two positions (haversine).
double GreatCircleKm(const GpxPoint& a, const GpxPoint& b);
