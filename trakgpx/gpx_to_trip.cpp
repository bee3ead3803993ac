/*
 * Makes one trip file from a GPX file and a georeferenced picture, and words what the user is
 * told. GpxToTrip checks the destination first, then reads the georeference, since both paths
 * start from it, and ReadRide streams the points into two RidePath values, one for tracks and one
 * for a route. MakeRideTrip turns the path chosen into a trip, and only after that trip is written
 * are the warnings and the summary put together. The other helpers look at files or build text.
 */
#include "trakgpx/gpx_to_trip.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/file_writes.h"
#include "support/trip/trip_file.h"
#include "trakgpx/ride_path.h"
#include "trakgpx/route_pace.h"

namespace {

// Compares device and inode, so two spellings of a path, or a link and its target, count as one
// file. When either cannot be looked up the answer is false, which lets through a trip that does
// not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// A trip replaces only a regular file (or is new): never a device, a FIFO
// or a folder that happens to have the name.
bool MayBecomeTrip(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
}

bool FileThere(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The missing track or route, or the one without points, said plainly.
std::string NoPointsReason(const GpxRequest& request, const GpxRide& ride) {
  const std::string& file = request.gpxPath;
  const std::string number = std::to_string(request.selection.number);
  switch (request.selection.choice) {
    case RideChoice::kFirstWithPoints:
      return ride.routeCount == 0 ? file + " has no track points" : file + " has no track or route points";
    case RideChoice::kAllTracks:
      return file + " has no track points";
    case RideChoice::kTrack:
      // Asking for track 3 of a file with 2 tracks is told apart from asking for a track that is
      // there but gave no points.
      if (ride.trackCount < request.selection.number)
        return file + " has no track " + number + ": it has " + Count(ride.trackCount, "track", "tracks");
      return "track " + number + " of " + file + " has no track points";
    case RideChoice::kRoute:
      if (ride.routeCount < request.selection.number)
        return file + " has no route " + number + ": it has " + Count(ride.routeCount, "route", "routes");
      return "route " + number + " of " + file + " has no route points";
  }
  return file + " has no track points";
}

// A duration as hours, minutes and seconds: "2:05:09".
std::string Clock(double seconds) {
  // Rounded to whole seconds before it is split, so 59.6 becomes 0:01:00 and never 0:00:60.
  const long whole = std::lround(seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

// Relies on made.rideSeconds, so MakeRideTrip has to fill that in even when it reports
// kPaceTooShort.
std::string PaceTooShortReason(const GpxRequest& request, const RideTrip& made) {
  return "the ride in " + request.gpxPath + " lasts " + Clock(made.rideSeconds) + ": at --pace " +
         std::to_string(request.pace) + " that is " + std::to_string(PacedSegments(made.rideSeconds, request.pace)) +
         " segments, more than the " + std::to_string(kMostRouteSegments) + " a trip holds (--pace auto takes " +
         std::to_string(FittingPace(made.rideSeconds)) + ")";
}

void CollectWarnings(const GpxRequest& request, const RideTrip& made, bool onRoute,
                     std::vector<std::string>* warnings) {
  const std::string points = std::to_string(made.trackPoints) + (onRoute ? " route points" : " track points");
  if (made.pointsOutside > 0)
    warnings->push_back(std::to_string(made.pointsOutside) + " of " + points + " lie outside the drawing area (x " +
                        std::to_string(kDrawLeft) + ".." + std::to_string(kDrawRight) + ", y " +
                        std::to_string(kDrawTop) + ".." + std::to_string(kDrawBottom) + ") and were moved to its edge");
  if (made.untimedPoints > 0)
    warnings->push_back(std::to_string(made.untimedPoints) + " of " + points +
                        " have no usable time and were left out of the pace");
  if (made.waypointsOutside > 0)
    warnings->push_back(Count(made.waypointsOutside, "waypoint lies", "waypoints lie") +
                        " outside the picture and became no note");
  if (made.waypointsBeyondNotes > 0)
    warnings->push_back(Count(made.waypointsBeyondNotes, "waypoint", "waypoints") +
                        " beyond the 50 notes a trip holds became no note");
  if (!made.dated) warnings->push_back(request.gpxPath + " has no times: the trip is dated today");
  const std::string name = made.trip.backgroundName.str();
  // The trip was given only the picture's file name, without its folder, so the picture is looked
  // for beside the trip and not where the request found it. The trip is already written by now,
  // hence a warning and not a failure.
  if (!FileThere(FolderOf(request.tripPath) + "/" + name))
    warnings->push_back("the programs look for " + name + " beside " + BaseName(request.tripPath) +
                        ": copy it into that folder");
}

// Which of several tracks or routes the ride is, when the file has several.
std::string WhichRide(const GpxRequest& request, const GpxRide& ride, bool onRoute) {
  if (onRoute)
    return ride.routeCount > 1 ? " (route " + std::to_string(ride.route.number) + " of " +
                                     std::to_string(ride.routeCount) + ")"
                               : "";
  // Comes before the test for all tracks, so a file with a single track gets no remark whichever
  // way it was chosen.
  if (ride.trackCount < 2) return "";
  if (request.selection.choice == RideChoice::kAllTracks) return " (all " + std::to_string(ride.trackCount) + " tracks)";
  return " (track " + std::to_string(ride.track.number) + " of " + std::to_string(ride.trackCount) + ")";
}

// How the route was made: within how many pixels of the ride, or at what pace.
std::string RouteMaking(const RideTrip& made) {
  // A tolerance of 0.751 becomes ceil(75.1) / 100 = 0.76, where plain rounding would print 0.75
  // and promise too much.
  char text[80];
  if (made.pace == kShapedRoute) {
    // Rounded up: the route stays within the figure shown.
    std::snprintf(text, sizeof text, "within %.2f pixels", std::ceil(made.tolerance * 100) / 100);
    return text;
  }
  return "one every " + std::to_string(made.pace) + " s of the ride's " + Clock(made.rideSeconds);
}

std::string Summary(const GpxRequest& request, const GpxRide& ride, const RideTrip& made, bool onRoute) {
  const TripDocument& trip = made.trip;
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", trip.tripDate.year, trip.tripDate.month, trip.tripDate.day);
  return request.tripPath + " written over " + trip.backgroundName.str() + ": " +
         Count(made.trackPoints, onRoute ? "route point" : "track point", onRoute ? "route points" : "track points") +
         WhichRide(request, ride, onRoute) + " as " + Count(trip.segmentCount - 1, "segment", "segments") + " (" +
         RouteMaking(made) + "), " + Count(trip.noteCount, "note", "notes") + ", " + std::to_string(trip.distanceKm) +
         " km, " + date;
}

// Reads the GPX file, its ride's points into a path as they come: the track
// chosen, and the first route with points while no track point has come (a
// file without track points is ridden along its route).
bool ReadRide(const GpxRequest& request, const Georeference& georeference, GpxRide* ride, RidePath* trackPath,
              RidePath* routePath, std::string* whyNot) {
  const bool paced = request.pace != kShapedRoute;
  *trackPath = StartRidePath(georeference, paced, false);
  *routePath = StartRidePath(georeference, paced, true);
  GpxFile file;
  if (!OpenGpxFile(request.gpxPath, request.selection, ride, &file, whyNot)) return false;
  // Each piece adds its points to ride->points, so they are moved into a path and cleared before
  // the next piece; without the clear they would be added to the path again. If one piece brings
  // 40 route points and the next a track point, the route path is started anew and those 40 are
  // gone.
  for (bool ended = false; !ended;) {
    if (!ReadGpxPiece(&file, &ended, whyNot)) return false;
    for (const GpxRidePoint& point : ride->points) AddRidePoint(point.onRoute ? routePath : trackPath, point);
    ride->points.clear();
    // Once the ride has a track point, no route is ridden.
    if (trackPath->points > 0 && routePath->points > 0) *routePath = StartRidePath(georeference, paced, true);
  }
  return true;
}

}  // namespace

bool GpxToTrip(const GpxRequest& request, GpxOutcome* outcome, std::string* whyNot) {
  *outcome = GpxOutcome{};
  // Comes before any reading or writing, because writing the trip over an input would destroy it.
  for (const std::string* input : {&request.gpxPath, &request.picturePath}) {
    if (SameFile(request.tripPath, *input)) {
      *whyNot = "the trip " + request.tripPath + " would replace " + *input;
      return false;
    }
  }
  if (!MayBecomeTrip(request.tripPath)) {
    *whyNot = "cannot write " + request.tripPath + ": not a regular file";
    return false;
  }
  Georeference georeference;
  if (!ReadGeoreference(request.picturePath, &georeference, whyNot)) return false;
  const std::string backgroundName = BaseName(request.picturePath);
  // The size is in bytes and includes the extension: "coastline.png" has 13 and is refused.
  // Checking here spares reading a long GPX file for a trip that could not be made.
  if (backgroundName.size() > decltype(TripDocument::backgroundName)::capacity) {
    *whyNot = backgroundName + " is longer than the 12 characters a trip keeps of its picture's name";
    return false;
  }
  GpxRide ride;
  RidePath trackPath, routePath;
  if (!ReadRide(request, georeference, &ride, &trackPath, &routePath, whyNot)) return false;
  // The route counts only when no track point came. With both paths empty the track path goes on,
  // and the missing points are reported through the switch below.
  const RidePath& path = trackPath.points == 0 && routePath.points > 0 ? routePath : trackPath;

  // A reference into the outcome, so what MakeRideTrip fills in stays there for the caller, and
  // for PaceTooShortReason, even when a fault is returned.
  RideTrip& made = outcome->made;
  switch (MakeRideTrip(ride, path, backgroundName, request.colour, request.pace, &made)) {
    case RideFault::kNoPoints:
      *whyNot = NoPointsReason(request, ride);
      return false;
    case RideFault::kWhollyOutside:
      *whyNot = "the ride in " + request.gpxPath + " lies wholly outside the picture " + request.picturePath;
      return false;
    case RideFault::kNoTimes:
      *whyNot = "the ride in " + request.gpxPath + " has no usable times to pace it by";
      return false;
    case RideFault::kPaceTooShort:
      *whyNot = PaceTooShortReason(request, made);
      return false;
    // The one case that goes on; every fault above returns before the write, so an older trip at
    // that path stays as it was.
    case RideFault::kNone:
      break;
  }
  // The reason comes from errno, so nothing that may change errno belongs between the failed write
  // and strerror.
  if (!WriteTripFile(made.trip, request.tripPath)) {
    *whyNot = "cannot write " + request.tripPath + ": " + std::strerror(errno);
    return false;
  }
  // Must follow the write: the summary says the trip is written, and the picture check looks into
  // the folder the trip now lies in.
  CollectWarnings(request, made, path.onRoute, &outcome->warnings);
  outcome->summary = Summary(request, ride, made, path.onRoute);
  return true;
}
