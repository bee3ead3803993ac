#include "trakgpx/trip_to_gpx.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/code_page_437.h"
#include "support/georeference/georeference.h"
#include "support/trip/trip_file.h"
#include "trakgpx/output_file.h"
#include "trakgpx/projection.h"
#include "trakgpx/ride_distance.h"

namespace {

constexpr int kFailed = 1;
constexpr int kDone = 0;

bool EndsWithNoCase(const std::string& name, const std::string& ending) {
  if (name.size() <= ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// A trip text (code page 437) in UTF-8; a carriage return, which breaks a
// note's lines, becomes a space. Control characters stay for the writer to
// drop.
std::string Utf8OfTripText(const std::string& text) {
  std::string utf8;
  for (char byte : text) AppendUtf8(utf8, byte == '\r' ? U' ' : UnicodeFromCp437(static_cast<uint8_t>(byte)));
  return utf8;
}

// A name read from the trip as the terminal may show it: no control byte.
std::string Shown(const std::string& name) {
  std::string shown;
  for (char byte : name) {
    const auto code = static_cast<uint8_t>(byte);
    AppendUtf8(shown, code < 32 || code == 127 ? U'?' : UnicodeFromCp437(code));
  }
  return shown;
}

struct RoutePixel {
  int x = 0;
  int y = 0;
  bool operator==(const RoutePixel&) const = default;
};

// The drawn route as chains of pixels: an element that starts where the one
// before it ended carries its chain on, any other starts a new chain. The
// origin element (element 1) draws no line, nor do zero-length elements (the
// dots a click leaves): they are passed over, so a dot neither adds a point
// nor breaks a chain.
std::vector<std::vector<RoutePixel>> RouteChains(const TripDocument& trip) {
  std::vector<std::vector<RoutePixel>> chains;
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& element = trip.track[k];
    const RoutePixel from{element.xFrom, element.yFrom}, to{element.xTo, element.yTo};
    if (from == to) continue;
    if (chains.empty() || !(chains.back().back() == from)) chains.push_back({from});
    chains.back().push_back(to);
  }
  return chains;
}

bool OnPicture(const Georeference& g, const RoutePixel& pixel) {
  return pixel.x >= g.left && pixel.x < g.left + g.width && pixel.y >= g.top && pixel.y < g.top + g.height;
}

// The position of a pixel's centre; one off the picture is counted, and held
// to the Earth's latitudes and longitudes should the picture's scale carry it
// past them.
GpxPoint PositionOfPixel(const Georeference& georeference, const RoutePixel& pixel, int* offPicture) {
  if (!OnPicture(georeference, pixel)) ++*offPicture;
  GpxPoint at = PositionAtScreen(georeference, ScreenSpot{pixel.x + 0.5, pixel.y + 0.5});
  at.latitude = std::clamp(at.latitude, -90.0, 90.0);
  if (at.longitude < -180 || at.longitude >= 180) at.longitude -= 360 * std::floor((at.longitude + 180) / 360);
  return at;
}

// The trip's date as an XML date-time (midnight UTC, as it has no time of
// day); empty for a date no calendar has.
std::string TimeOfDate(const TripDate& date) {
  const std::chrono::year_month_day day{std::chrono::year(date.year), std::chrono::month(date.month),
                                        std::chrono::day(date.day)};
  if (!day.ok() || date.year < 1 || date.year > 9999) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00Z", date.year, date.month, date.day);
  return text;
}

bool ReadExportedTrip(const std::string& tripPath, TripDocument* trip, std::string* whyNot) {
  const TripReadResult read = ReadTripFile(*trip, tripPath);
  if (!read.unreadable.empty()) {
    *whyNot = "cannot read the trip " + tripPath + ": " + read.unreadable;
  } else if (!read.damage.empty()) {
    *whyNot = "the trip " + tripPath + " is damaged: " + read.damage;
  } else if (!read.pictureFound) {
    const std::string picture = trip->backgroundName.str();
    *whyNot = picture.empty() ? "the trip " + tripPath + " names no picture program"
                              : "the picture program " + Shown(picture) + " that " + tripPath +
                                    " names is not in this folder (a file whose third byte is 255)";
  }
  return whyNot->empty();
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Summary(const GpxExportRequest& request, const TripDocument& trip, const GpxExportOutcome& outcome) {
  char length[32];
  std::snprintf(length, sizeof length, "%.1f", outcome.lengthKm);
  return request.gpxPath + " written from " + request.tripPath + " over " + Shown(trip.backgroundName) + ": " +
         Count(outcome.trackPoints, "track point", "track points") + " in " +
         Count(static_cast<int>(outcome.written.segments.size()), "track segment", "track segments") + ", " +
         Count(static_cast<int>(outcome.written.waypoints.size()), "waypoint", "waypoints") + ", " + length +
         " km measured, the trip says " + std::to_string(trip.distanceKm) + " km";
}

}  // namespace

bool AsksForGpxExport(const std::vector<std::string>& names) {
  return names.size() == 2 && EndsWithNoCase(names[0], ".trp") && EndsWithNoCase(names[1], ".gpx");
}

bool TripToGpx(const GpxExportRequest& request, GpxExportOutcome* outcome, std::string* whyNot) {
  *outcome = GpxExportOutcome{};
  TripDocument trip;
  if (!ReadExportedTrip(request.tripPath, &trip, whyNot)) return false;
  const std::string picture = trip.backgroundName.str();
  for (const std::string* input : {&request.tripPath, &picture}) {
    if (SameFile(request.gpxPath, *input)) {
      *whyNot = "the GPX file " + request.gpxPath + " would replace " + *input;
      return false;
    }
  }
  Georeference georeference;
  if (!ReadGeoreference(picture, &georeference, whyNot)) {
    *whyNot = "cannot export " + request.tripPath + ": " + *whyNot;
    return false;
  }

  GpxTrackFile& file = outcome->written;
  file.time = TimeOfDate(trip.tripDate);
  file.trackName = Utf8OfTripText(trip.description);
  file.trackDescription = Utf8OfTripText(trip.text);
  for (int n = 1; n <= trip.noteCount; ++n) {
    const Note& note = trip.notes[n];
    const GpxPoint at = PositionOfPixel(georeference, RoutePixel{note.x, note.y}, &outcome->pointsOffPicture);
    file.waypoints.push_back(GpxWaypoint{at, Utf8OfTripText(note.text)});
  }
  for (const std::vector<RoutePixel>& chain : RouteChains(trip)) {
    std::vector<GpxPoint>& segment = file.segments.emplace_back();
    for (const RoutePixel& pixel : chain)
      segment.push_back(PositionOfPixel(georeference, pixel, &outcome->pointsOffPicture));
    outcome->trackPoints += static_cast<int>(segment.size());
    for (std::size_t i = 1; i < segment.size(); ++i) outcome->lengthKm += GreatCircleKm(segment[i - 1], segment[i]);
  }

  if (!WriteOutputFile(request.gpxPath, GpxText(file), whyNot)) return false;
  if (outcome->pointsOffPicture > 0)
    outcome->warnings.push_back(Count(outcome->pointsOffPicture, "point lies", "points lie") + " off the picture " +
                                Shown(picture) + ": placed by its scale beyond its bounds");
  outcome->summary = Summary(request, trip, *outcome);
  return true;
}

int RunGpxExport(const std::vector<std::string>& names) {
  GpxExportOutcome outcome;
  std::string whyNot;
  if (!TripToGpx(GpxExportRequest{names.at(0), names.at(1)}, &outcome, &whyNot)) {
    std::fprintf(stderr, "trakgpx: %s\n", whyNot.c_str());
    return kFailed;
  }
  for (const std::string& warning : outcome.warnings) std::fprintf(stderr, "trakgpx: warning: %s\n", warning.c_str());
  std::printf("trakgpx: %s\n", outcome.summary.c_str());
  return kDone;
}
