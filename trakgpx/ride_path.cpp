/*
 * Feeds each point, in ride order, into running totals and into one of two pixel stores, chosen by
 * paced when the path is started.
 */
#include "trakgpx/ride_path.h"

#include "trakgpx/projection.h"
#include "trakgpx/ride_distance.h"

RidePath StartRidePath(const Georeference& georeference, bool paced, bool onRoute) {
  RidePath path;
  // Only the address is kept, so the georeference must outlive the path.
  path.georeference = &georeference;
  path.paced = paced;
  path.onRoute = onRoute;
  return path;
}

void AddRidePoint(RidePath* path, const GpxRidePoint& point) {
  if (path->points > 0) path->lengthKm += GreatCircleKm(path->last, point.at);
  path->last = point.at;
  ++path->points;
  path->anyInside = path->anyInside || InsideBounds(*path->georeference, point.at);
  const ScreenSpot spot = ProjectToScreen(*path->georeference, point.at);
  if (path->paced)
    AddTimedSpot(&path->times, spot, point.seconds);
  else
    AddRouteSpot(&path->pixels, spot);
}
