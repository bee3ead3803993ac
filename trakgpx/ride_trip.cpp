/*
 * Builds the trip from a finished RidePath and the ride's texts and waypoints. The ride's pixels
 * first become one RouteShape, by corners or by time, and that shape feeds both the track segments
 * and the anchors of the notes. A fault returns before ResetTrip, with what was measured so far
 * left in the result.
 */
#include "trakgpx/ride_trip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trakgpx/projection.h"
#include "trakgpx/route_pace.h"
#include "trakgpx/route_shape.h"
#include "trakgpx/trip_text.h"

namespace {

// Text that ends early fails just like a character that is no digit, so the caller need not check
// the length first.
bool ReadDigits(const std::string& text, std::size_t at, std::size_t count, int* value) {
  *value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

// The month indexes the table and must be 1 to 12. 1900 has no 29 February, 2000 has one.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

void AddRoute(const RouteShape& shape, uint8_t colour, TripDocument* trip) {
  for (std::size_t k = 1; k < shape.points.size(); ++k) {
    const ScreenPixel& from = shape.points[k - 1];
    const ScreenPixel& to = shape.points[k];
    // The count goes up before the write, so the element it stood at after ResetTrip stays as it
    // was. There is no capacity check: the shape must hold at most kMostRouteSegments segments,
    // which both ways of making it ensure.
    TrackSegment& segment = trip->track[++trip->segmentCount];
    segment = {static_cast<int16_t>(from.x), static_cast<int16_t>(to.x), static_cast<int16_t>(from.y),
               static_cast<int16_t>(to.y), colour};
  }
}

// A note for each named waypoint within the bounds, as many as the trip holds.
void AddNotes(const GpxRide& ride, const Georeference& georeference, const RouteShape& shape, uint8_t colour,
              RideTrip* made) {
  TripDocument& trip = made->trip;
  for (const GpxWaypoint& waypoint : ride.waypoints) {
    if (!InsideBounds(georeference, waypoint.at)) {
      ++made->waypointsOutside;
      continue;
    }
    const std::string text = TripText(waypoint.name, kNoteTextCapacity);
    if (text.empty()) continue;
    // With the notes full the loop still runs on, so that the remaining waypoints are counted.
    if (trip.noteCount == kMaxNotes) {
      ++made->waypointsBeyondNotes;
      continue;
    }
    const ScreenPixel at = DrawingAreaPixel(ProjectToScreen(georeference, waypoint.at));
    Note& note = trip.notes[++trip.noteCount];
    note.x = static_cast<int16_t>(at.x);
    note.y = static_cast<int16_t>(at.y);
    note.colour = colour;
    note.text = text;
    // Segment k of the route is track element k + 1: the note shows right
    // after the marker has drawn it.
    note.anchor = NearestSegment(shape, at) + 1;
  }
  made->waypointsBeyondNotes += ride.waypointsBeyondLimit;
}

}  // namespace

bool DateOfTime(const std::string& written, TripDate* date) {
  const std::size_t start = written.find_first_not_of(" \t\r\n");
  const std::string time = start == std::string::npos ? "" : written.substr(start);
  int year = 0, month = 0, day = 0;
  // The length test must come before time[4] and time[7] are read.
  if (!ReadDigits(time, 0, 4, &year) || time.size() < 10 || time[4] != '-' || !ReadDigits(time, 5, 2, &month) ||
      time[7] != '-' || !ReadDigits(time, 8, 2, &day))
    return false;
  if (time.size() > 10 && time[10] != 'T' && time[10] != 't' && time[10] != ' ') return false;
  // The month is checked before DaysInMonth uses it as an index. 2023-02-29 fails here, 2024-02-29
  // passes.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  *date = TripDate{static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
  return true;
}

RideFault MakeRideTrip(const GpxRide& ride, const RidePath& path, const std::string& backgroundName, int colour,
                       long pace, RideTrip* made) {
  *made = RideTrip{};
  if (path.points == 0) return RideFault::kNoPoints;
  if (!path.anyInside) return RideFault::kWhollyOutside;
  made->trackPoints = path.points;

  RouteShape shape;
  if (pace == kShapedRoute) {
    shape = ShapeRoute(path.pixels);
    made->tolerance = shape.tolerance;
  } else {
    made->rideSeconds = RideSeconds(path.times);
    made->untimedPoints = path.times.untimed;
    // Zero means that no point had a usable time, or that all usable times are equal.
    if (!(made->rideSeconds > 0)) return RideFault::kNoTimes;
    made->pace = pace == kFittingPace ? FittingPace(made->rideSeconds) : pace;
    if (PacedSegments(made->rideSeconds, made->pace) > kMostRouteSegments) return RideFault::kPaceTooShort;
    shape = PaceRoute(path.times, made->pace);
  }
  made->pointsOutside = shape.pointsOutside;

  TripDocument& trip = made->trip;
  ResetTrip(trip);
  trip.backgroundName = backgroundName;
  const uint8_t routeColour = static_cast<uint8_t>(colour);
  AddRoute(shape, routeColour, &trip);

  const GpxRideTexts& texts = path.onRoute ? ride.route : ride.track;
  made->lengthKm = path.lengthKm;
  // Rounds first, then caps at what uint16_t holds: 12.5 km gives 13, 70000 km gives 65535.
  trip.distanceKm = static_cast<uint16_t>(std::min<double>(std::lround(made->lengthKm), 65535));
  // DateOfTime writes the date only on success, so when both fail the one from ResetTrip stays.
  made->dated = DateOfTime(texts.firstPointTime, &trip.tripDate) || DateOfTime(ride.metadataTime, &trip.tripDate);
  trip.description = TripText(texts.name, decltype(trip.description)::capacity);
  trip.text = TripText(texts.description, decltype(trip.text)::capacity);
  AddNotes(ride, *path.georeference, shape, routeColour, made);
  return RideFault::kNone;
}
