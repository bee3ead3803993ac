// A ride's projected points made into a route the trip can hold: each point
// as the pixel of the drawing area it lies in (consecutive points in one
// pixel merged), simplified (Douglas-Peucker) until the route fits the
// track's drawable segments.
#pragma once

#include <vector>

#include "support/trip/trip_document.h"  // kMaxSegments, the drawing area
#include "trakgpx/projection.h"

// Every element but the all-zero origin element.
constexpr int kMostRouteSegments = kMaxSegments - 1;

// The first tolerance, and the factor it grows by while the route is too
// long. One pixel: the pixels of a straight ride stray up to about that far
// from the line between its end pixels.
constexpr double kFirstTolerance = 1.0;  // pixels
constexpr double kToleranceStep = 1.25;

struct RouteShape {
  std::vector<ScreenPixel> points;  // the route's corners in order: points.size() - 1 segments
  double tolerance = 0;             // how far (pixels) the ride's pixels may lie from the route
  int pointsOutside = 0;            // ride points outside the drawing area, moved to its edge
};

// The route through the spots, in order. Spots outside the drawing area are
// moved to its nearest edge. A ride that never moves a pixel still
// gets one segment (from its point to itself). Bounded work: the
// simplification stays within a few n log n steps whatever the ride's shape.
RouteShape ShapeRoute(const std::vector<ScreenSpot>& spots, int mostSegments = kMostRouteSegments);

// The pixel of the drawing area nearest to the spot.
ScreenPixel DrawingAreaPixel(const ScreenSpot& spot);

// The distance from p to the line segment a-b (to a when they coincide).
double DistanceToSegment(const ScreenSpot& p, const ScreenSpot& a, const ScreenSpot& b);

// The route's segment nearest to the pixel, counted from 1 along the route;
// the first of equally near ones. 0 for a route without segments.
int NearestSegment(const RouteShape& shape, const ScreenPixel& pixel);
