// A ride's points kept as the trip needs them, taken one by one as the GPX
// file is read: projected onto the screen and kept as pixels (for a route
// shaped by its corners) or as timed pixels (for a route paced by its
// time), so what is kept grows with the pixels the ride passes, not with its
// points; with its length, its number of points and whether any lies on the
// picture.
#pragma once

#include "support/georeference/georeference.h"
#include "trakgpx/gpx_reader.h"
#include "trakgpx/route_pace.h"
#include "trakgpx/route_shape.h"

struct RidePath {
  const Georeference* georeference = nullptr;
  bool paced = false;       // keeps times (else pixels)
  bool onRoute = false;     // the points are a route's
  int points = 0;
  bool anyInside = false;   // a point lies within the picture's bounds
  double lengthKm = 0;      // on the sphere (ride_distance.h), from point to point
  GpxPoint last;            // the point before
  RoutePixels pixels;       // unless paced
  RideTimes times;          // when paced
};

// An empty path over the picture.
RidePath StartRidePath(const Georeference& georeference, bool paced, bool onRoute);

// The next point of the ride.
void AddRidePoint(RidePath* path, const GpxRidePoint& point);
