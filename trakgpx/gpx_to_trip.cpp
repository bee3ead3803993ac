#include "trakgpx/gpx_to_trip.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_writes.h"
#include "support/trip/trip_file.h"

namespace {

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

// The missing track, or the track without points, said plainly.
std::string NoPointsReason(const GpxRequest& request, const GpxRide& ride) {
  if (ride.trackCount == 0) return request.gpxPath + " has no track points";
  if (ride.trackCount < request.track)
    return request.gpxPath + " has no track " + std::to_string(request.track) + ": it has " +
           std::to_string(ride.trackCount) + (ride.trackCount == 1 ? " track" : " tracks");
  return "track " + std::to_string(request.track) + " of " + request.gpxPath + " has no track points";
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void CollectWarnings(const GpxRequest& request, const RideTrip& made, std::vector<std::string>* warnings) {
  if (made.pointsOutside > 0)
    warnings->push_back(std::to_string(made.pointsOutside) + " of " + std::to_string(made.trackPoints) +
                        " track points lie outside the drawing area (x " + std::to_string(kDrawLeft) + ".." +
                        std::to_string(kDrawRight) + ", y " + std::to_string(kDrawTop) + ".." +
                        std::to_string(kDrawBottom) + ") and were moved to its edge");
  if (made.waypointsOutside > 0)
    warnings->push_back(Count(made.waypointsOutside, "waypoint lies", "waypoints lie") +
                        " outside the picture and became no note");
  if (made.waypointsBeyondNotes > 0)
    warnings->push_back(Count(made.waypointsBeyondNotes, "waypoint", "waypoints") +
                        " beyond the 50 notes a trip holds became no note");
  if (!made.dated) warnings->push_back(request.gpxPath + " has no times: the trip is dated today");
  const std::string name = made.trip.backgroundName.str();
  if (!FileThere(FolderOf(request.tripPath) + "/" + name))
    warnings->push_back("the programs look for " + name + " beside " + BaseName(request.tripPath) +
                        ": copy it into that folder");
}

std::string Summary(const GpxRequest& request, const RideTrip& made) {
  const TripDocument& trip = made.trip;
  char tolerance[32], date[32];
  std::snprintf(tolerance, sizeof tolerance, "%.2f", made.tolerance);
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", trip.tripDate.year, trip.tripDate.month, trip.tripDate.day);
  return request.tripPath + " written over " + trip.backgroundName.str() + ": " +
         Count(made.trackPoints, "track point", "track points") + " as " +
         Count(trip.segmentCount - 1, "segment", "segments") + " (within " + tolerance + " pixels), " +
         Count(trip.noteCount, "note", "notes") + ", " + std::to_string(trip.distanceKm) + " km, " + date;
}

}  // namespace

bool GpxToTrip(const GpxRequest& request, GpxOutcome* outcome, std::string* whyNot) {
  *outcome = GpxOutcome{};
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
  if (backgroundName.size() > decltype(TripDocument::backgroundName)::capacity) {
    *whyNot = backgroundName + " is longer than the 12 characters a trip keeps of its picture's name";
    return false;
  }
  GpxRide ride;
  if (!ReadGpxFile(request.gpxPath, request.track, &ride, whyNot)) return false;

  RideTrip& made = outcome->made;
  switch (MakeRideTrip(ride, georeference, backgroundName, request.colour, &made)) {
    case RideFault::kNoTrackPoints:
      *whyNot = NoPointsReason(request, ride);
      return false;
    case RideFault::kWhollyOutside:
      *whyNot = "the ride in " + request.gpxPath + " lies wholly outside the picture " + request.picturePath;
      return false;
    case RideFault::kNone:
      break;
  }
  if (!WriteTripFile(made.trip, request.tripPath)) {
    *whyNot = "cannot write " + request.tripPath + ": " + std::strerror(errno);
    return false;
  }
  CollectWarnings(request, made, &outcome->warnings);
  outcome->summary = Summary(request, made);
  return true;
}
