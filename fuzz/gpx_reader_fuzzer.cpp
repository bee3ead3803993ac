// libFuzzer target for the GPX reader and what trakgpx makes of a ride:
// every input is read as a GPX document (the first track or route with
// points, track 2, every track, route 1), and a ride it yields is made into
// a trip over a fixed picture, shaped and paced. Nothing may crash, hang or
// store beyond the trip's capacities; the route must stay in the drawing
// area and fit the track. The scan that bounds the tokens must agree with
// expat on where they end: a document expat takes whole leaves the scan in
// text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "trakgpx/gpx_reader.h"
#include "trakgpx/ride_path.h"
#include "trakgpx/ride_trip.h"
#include "trakgpx/route_shape.h"
#include "trakgpx/token_bounds.h"

namespace {

Georeference Picture() {
  Georeference g;
  g.bounds = GeoBounds{48, 17, 49, 18};
  g.pictureWidth = 1600;
  g.pictureHeight = 1200;
  g.width = 1024;
  g.height = 768;
  return g;
}

RideTrip made;  // large: kept out of the stack

void Check(bool condition) {
  if (!condition) std::abort();
}

// The trip made of the ride must fit the trip and the drawing area.
void CheckTrip(const TripDocument& trip) {
  Check(trip.segmentCount >= 2 && trip.segmentCount <= kMaxSegments && trip.noteCount <= kMaxNotes);
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& s = trip.track[k];
    Check(s.xFrom >= kDrawLeft && s.xFrom <= kDrawRight && s.xTo >= kDrawLeft && s.xTo <= kDrawRight);
    Check(s.yFrom >= kDrawTop && s.yFrom <= kDrawBottom && s.yTo >= kDrawTop && s.yTo <= kDrawBottom);
    if (k > 2) Check(s.xFrom == trip.track[k - 1].xTo && s.yFrom == trip.track[k - 1].yTo);
  }
  for (int n = 1; n <= trip.noteCount; ++n)
    Check(trip.notes[n].anchor >= 2 && trip.notes[n].anchor <= trip.segmentCount &&
          trip.notes[n].text.size() <= kNoteTextCapacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const GpxSelection selections[] = {
      {}, {RideChoice::kTrack, 2}, {RideChoice::kAllTracks, 1}, {RideChoice::kRoute, 1}};
  const Georeference picture = Picture();
  for (const GpxSelection& selection : selections) {
    GpxRide ride;
    std::string whyNot;
    if (!ParseGpx(text, selection, &ride, &whyNot)) {
      Check(!whyNot.empty());
      continue;
    }
    Check(ride.trackPoints <= kMostTrackPoints && ride.routePoints <= kMostTrackPoints &&
          ride.waypoints.size() <= kMostWaypoints);
    TokenScan scan;
    Check(ScanTokens(&scan, text.data(), text.size()) && scan.construct == Construct::kText);
    for (const long pace : {kShapedRoute, kFittingPace, 60L}) {
      RidePath track = StartRidePath(picture, pace != kShapedRoute, false);
      RidePath route = StartRidePath(picture, pace != kShapedRoute, true);
      for (const GpxRidePoint& point : ride.points) AddRidePoint(point.onRoute ? &route : &track, point);
      const RidePath& path = track.points == 0 ? route : track;
      if (MakeRideTrip(ride, path, "MAP.EXE", 200, pace, &made) == RideFault::kNone) CheckTrip(made.trip);
    }
  }
  return 0;
}
