// A GPS ride made into a trip over a georeferenced picture: the route, the
// notes from the named waypoints, and the details.
#pragma once

#include <string>
#include <vector>

#include "support/georeference/georeference.h"
#include "support/trip/trip_document.h"
#include "trakgpx/gpx_reader.h"
#include "trakgpx/ride_path.h"

// How the route is made: shaped by its corners (kShapedRoute), paced at a
// number of seconds a segment, or paced at the smallest number that fits.
constexpr long kShapedRoute = 0;
constexpr long kFittingPace = -1;

struct RideTrip {
  TripDocument trip;
  int trackPoints = 0;         // of the ride
  int pointsOutside = 0;       // of them outside the drawing area, moved to its edge
  double tolerance = 0;        // pixels the route may stray from the ride (shaped)
  long pace = 0;               // seconds of the ride a segment (paced), else 0
  double rideSeconds = 0;      // how long the ride lasts by its times (paced)
  int untimedPoints = 0;       // points without a usable time, left out (paced)
  double lengthKm = 0;         // before rounding
  bool dated = false;          // the date came from the file (else: today)
  int waypointsOutside = 0;    // named waypoints beyond the bounds, left out
  int waypointsBeyondNotes = 0;  // named waypoints past the 50 notes, left out
};

enum class RideFault { kNone, kNoPoints, kWhollyOutside, kNoTimes, kPaceTooShort };

// The trip for the ride over the picture named backgroundName: the route in
// colour (shaped, or paced at `pace`: route_shape.h, route_pace.h), segments
// chained end to start from the ride's first point; distance = the ride's
// length rounded to whole km; date = the first point's time, else the
// file's own; description = the track's (or route's) name, text = its
// description (trip_text.h); a note in colour for each named waypoint within
// the bounds, anchored to the route segment nearest to it (the first of
// equals). The creation stamp is now (ResetTrip). A paced ride needs a time
// that goes forward (kNoTimes), and a pace at which it fits the track
// (kPaceTooShort; made->rideSeconds says how long it lasts).
RideFault MakeRideTrip(const GpxRide& ride, const RidePath& path, const std::string& backgroundName, int colour,
                       long pace, RideTrip* made);

// "YYYY-MM-DD..." (an XML date-time) as a trip date; false for anything else
// or a day its month does not have.
bool DateOfTime(const std::string& time, TripDate* date);
