// A ride's projected points made into a route the trip can hold: each point
// as the pixel of the drawing area it lies in (consecutive points in one
// pixel merged, as the points come), simplified (Douglas-Peucker) within one
// pixel; a ride of more corners than the track's drawable segments is split
// where it strays farthest from the route until the track is full, so it
// keeps as many of the ride's corners as fit.
#pragma once

#include <cstdint>
#include <vector>

#include "support/trip/trip_document.h"  // kMaxSegments, the drawing area
#include "trakgpx/projection.h"

// Every element but the all-zero origin element.
constexpr int kMostRouteSegments = kMaxSegments - 1;

// The tolerance of a ride that fits. One pixel: the pixels of a straight
// ride stray up to about that far from the line between its end pixels.
constexpr double kFirstTolerance = 1.0;  // pixels

// A pixel of the drawing area, kept small: a long ride keeps many.
struct PathPixel {
  int16_t x = 0;
  int16_t y = 0;
  bool operator==(const PathPixel&) const = default;
};

// The ride's pixels so far, consecutive spots in one pixel merged.
struct RoutePixels {
  std::vector<PathPixel> pixels;
  int spotsOutside = 0;  // spots outside the drawing area, moved to its edge
};

struct RouteShape {
  std::vector<ScreenPixel> points;  // the route's corners in order: points.size() - 1 segments
  double tolerance = 0;             // how far (pixels) the ride's pixels may lie from the route
  int pointsOutside = 0;            // ride points outside the drawing area, moved to its edge
};

// Whether the spot lies in the drawing area (an undefined one does not).
bool InsideDrawingArea(const ScreenSpot& spot);

// The pixel of the drawing area nearest to the spot.
ScreenPixel DrawingAreaPixel(const ScreenSpot& spot);
PathPixel DrawingAreaPathPixel(const ScreenSpot& spot);

// The next spot of the ride; one outside the drawing area is moved to its
// nearest edge.
void AddRouteSpot(RoutePixels* route, const ScreenSpot& spot);

// The route through the pixels, in order. A ride that never moves a pixel
// still gets one segment (from its point to itself). Bounded work: the
// simplification stays within a few n log n steps whatever the ride's shape.
RouteShape ShapeRoute(const RoutePixels& route, int mostSegments = kMostRouteSegments);

// The same for spots all at hand.
RouteShape ShapeRoute(const std::vector<ScreenSpot>& spots, int mostSegments = kMostRouteSegments);

// The distance from p to the line segment a-b (to a when they coincide).
double DistanceToSegment(const ScreenSpot& p, const ScreenSpot& a, const ScreenSpot& b);

// The route's segment nearest to the pixel, counted from 1 along the route;
// the first of equally near ones. 0 for a route without segments.
int NearestSegment(const RouteShape& shape, const ScreenPixel& pixel);
