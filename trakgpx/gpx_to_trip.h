// What trakgpx does, from the files named to the trip written, with the
// lines it tells the user; its main only reads the arguments.
#pragma once

#include <string>
#include <vector>

#include "trakgpx/gpx_reader.h"
#include "trakgpx/ride_trip.h"

constexpr int kDefaultRouteColour = 255;

struct GpxRequest {
  std::string gpxPath;
  std::string picturePath;  // the georeferenced background program
  std::string tripPath;
  int colour = kDefaultRouteColour;
  GpxSelection selection;    // which track or route
  long pace = kShapedRoute;  // or seconds a segment, or kFittingPace
};

struct GpxOutcome {
  RideTrip made;
  std::vector<std::string> warnings;  // one line each
  std::string summary;                // what was written
};

// Reads the picture's georeference and the GPX, taking the ride's points as
// they are read (ride_path.h), makes the trip and writes it (crash-safely:
// WriteTripFile). False with one line saying why when the GPX is malformed
// or has no points (in the track or route asked for), the picture has no
// bounds, the ride lies wholly outside the picture, a paced ride has no
// usable times or does not fit the track at the pace asked for, the
// picture's name does not fit a trip, the trip would replace an input, or it
// cannot be written; nothing is written then.
bool GpxToTrip(const GpxRequest& request, GpxOutcome* outcome, std::string* whyNot);
