// A ride made into a route that keeps its time: one segment for every so
// many seconds of the ride's own clock, from where the rider was at the
// start of those seconds to where they were at their end. The position at a
// moment is interpolated between the points timed before and after it, so
// the player's marker, one element a step, moves as fast as the rider did,
// and a stop becomes a run of zero-length segments at one point.
#pragma once

#include <limits>
#include <vector>

#include "trakgpx/route_shape.h"

// A pixel of the ride and when the rider was there, in seconds after the
// ride's first usable time. Single precision holds whole and half seconds
// exactly for half a year.
struct TimedPixel {
  PathPixel pixel;
  float seconds = 0;
};

// The ride's timed points so far, as few as tell where the rider was when:
// of consecutive points in one pixel only the first and the last.
struct RideTimes {
  std::vector<TimedPixel> knots;
  double firstSeconds = std::numeric_limits<double>::quiet_NaN();  // the first usable time (gpx_time.h)
  double lastSeconds = std::numeric_limits<double>::quiet_NaN();   // the last
  int untimed = 0;       // points without a usable time: none, or one before the point timed before it
  int spotsOutside = 0;  // timed spots outside the drawing area, moved to its edge
};

// The next point of the ride, at seconds (NaN: none).
void AddTimedSpot(RideTimes* times, const ScreenSpot& spot, double seconds);

// How long the ride lasts: from its first usable time to its last.
double RideSeconds(const RideTimes& times);

// The segments of a ride that lasts `seconds` at one every `pace` seconds:
// the last one may be shorter.
long PacedSegments(double seconds, long pace);

// The smallest pace in whole seconds at which the ride fits mostSegments.
long FittingPace(double seconds, int mostSegments = kMostRouteSegments);

// The route at one segment every `pace` seconds of a ride with a time
// (RideSeconds > 0): the rider's pixel at the first time, then every pace
// seconds after, and at the last time. The tolerance is 0: no point is left
// out for its shape.
RouteShape PaceRoute(const RideTimes& times, long pace);
