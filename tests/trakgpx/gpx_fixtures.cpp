/*
 * Supplies the trakgpx tests with input and with ways to judge the result. Points become GPX text,
 * and a one-colour picture with an optional georeference becomes a background program in the test
 * folder. After trakgpx has run there, the trip is read back and its route measured in pixels.
 * AtPixel and FullScreenPicture share the same one-degree square and 1024 by 768 screen, so their
 * numbers must change together.
 */
#include "tests/trakgpx/gpx_fixtures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "support/trip/trip_file.h"
#include "trakpic/background_program.h"

namespace fs = std::filesystem;

namespace {

// Goes through the input once, character by character, so the ampersand of an entity just written
// is not escaped again: "A&B" gives "A&amp;B".
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Degrees(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9f", value);
  return text;
}

// A point without a time also goes without an elevation, as an empty element. The time is written
// unescaped.
std::string PointElement(const char* element, const FixturePoint& point) {
  std::string text = "<" + std::string(element) + " lat=\"" + Degrees(point.lat) + "\" lon=\"" + Degrees(point.lon) + "\"";
  if (point.time.empty()) return text + "/>\n";
  return text + "><ele>140.5</ele><time>" + point.time + "</time></" + element + ">\n";
}

}  // namespace

// GPX 1.1 prescribes the order metadata, waypoints, tracks. Empty names, descriptions and times
// leave their element out altogether, so tests can cover files that lack them.
std::string GpxDocument(const std::vector<FixtureTrack>& tracks, const std::vector<FixtureWaypoint>& waypoints,
                        const std::string& metadataTime) {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tests\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  if (!metadataTime.empty()) gpx += "<metadata><time>" + metadataTime + "</time></metadata>\n";
  for (const FixtureWaypoint& waypoint : waypoints) {
    gpx += "<wpt lat=\"" + Degrees(waypoint.lat) + "\" lon=\"" + Degrees(waypoint.lon) + "\">";
    if (!waypoint.name.empty()) gpx += "<name>" + Escaped(waypoint.name) + "</name>";
    gpx += "</wpt>\n";
  }
  for (const FixtureTrack& track : tracks) {
    gpx += "<trk>\n";
    if (!track.name.empty()) gpx += "<name>" + Escaped(track.name) + "</name>\n";
    if (!track.description.empty()) gpx += "<desc>" + Escaped(track.description) + "</desc>\n";
    for (const auto& segment : track.segments) {
      gpx += "<trkseg>\n";
      for (const FixturePoint& point : segment) gpx += PointElement("trkpt", point);
      gpx += "</trkseg>\n";
    }
    gpx += "</trk>\n";
  }
  return gpx + "</gpx>\n";
}

std::string OneTrackGpx(const std::vector<FixturePoint>& points, const std::vector<FixtureWaypoint>& waypoints) {
  return GpxDocument({FixtureTrack{"", "", {points}}}, waypoints, "2024-05-01T08:00:00Z");
}

// Both ends are included, so count must be at least 2 for the division: 3 points stand at t = 0,
// 0.5 and 1. The points carry no time, even if the ends do; Timed adds it.
std::vector<FixturePoint> Line(const FixturePoint& from, const FixturePoint& to, int count) {
  std::vector<FixturePoint> points;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / (count - 1);
    points.push_back({from.lat + (to.lat - from.lat) * t, from.lon + (to.lon - from.lon) * t, ""});
  }
  return points;
}

// Counts from 06:00 on 1 May 2024: 3725 gives 07:02:05, and 64800 gives midnight on 2 May. The
// month never advances, so the ride must end within May.
std::string RideTime(long seconds) {
  const long clock = 6 * 3600 + seconds;
  char text[40];
  std::snprintf(text, sizeof text, "2024-05-%02ldT%02ld:%02ld:%02ldZ", 1 + clock / 86400, clock / 3600 % 24,
                clock / 60 % 60, clock % 60);
  return text;
}

std::vector<FixturePoint> Timed(std::vector<FixturePoint> points, long start, long step) {
  for (std::size_t i = 0; i < points.size(); ++i) points[i].time = RideTime(start + static_cast<long>(i) * step);
  return points;
}

Georeference FullScreenPlateCarree() { return FullScreenPicture(MapProjection::kPlateCarree); }

Georeference FullScreenPicture(MapProjection projection) {
  Georeference georeference;
  georeference.bounds = GeoBounds{48, 17, 49, 18};
  georeference.projection = projection;
  georeference.pictureWidth = 2048;
  georeference.pictureHeight = 1536;
  georeference.width = 1024;
  georeference.height = 768;
  return georeference;
}

// The half pixel aims at the pixel's centre: column 0, row 0 is about 48.999349, 17.000488.
// Latitude falls evenly with y, which fits the plate carree picture only.
FixturePoint AtPixel(double x, double y) { return {49 - (y + 0.5) / 768, 17 + (x + 0.5) / 1024, ""}; }

// A null georeference passes an empty line to MakeBackgroundProgram.
void WriteGeoPicture(const fs::path& folder, const std::string& name, const Georeference* georeference, int colour) {
  const ScreenPicture screen(kScreenBytes, static_cast<uint8_t>(colour));
  const std::vector<uint8_t> program =
      MakeBackgroundProgram(screen, name, georeference != nullptr ? GeoreferenceLine(*georeference) : "");
  const fs::path path = folder / name;
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // its permissions change.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(program.data()),
                                               static_cast<std::streamsize>(program.size()));
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

GpxFolder::GpxFolder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    std::string name = entry.path().filename().string();
    // Upper-casing a copy of the name lets the check catch ".trp" in any case; the unsigned char
    // keeps toupper defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name.size() > 4 && name.substr(name.size() - 4) == ".TRP") fs::remove(entry.path());
  }
  const Georeference georeference = FullScreenPlateCarree();
  WriteGeoPicture(path, "GEO.EXE", &georeference, 7);
}

ProgramRun RunTrakgpx(const TestFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgramWithArguments(folder.path, "trakgpx", arguments);
}

TripDocument ReadTrip(const fs::path& folder, const std::string& name) {
  TripDocument trip;
  // The working directory belongs to the whole process, so it is put back after the read;
  // otherwise later relative paths would resolve in the test folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  ReadTripFile(trip, name);
  fs::current_path(before);
  return trip;
}

// Returns infinity for a trip with fewer than two elements, as element 1 is only the origin.
double DistanceToRoute(const TripDocument& trip, double x, double y) {
  double nearest = std::numeric_limits<double>::infinity();
  for (int k = 2; k <= trip.segmentCount; ++k) {
    const TrackSegment& s = trip.track[k];
    const double dx = s.xTo - s.xFrom, dy = s.yTo - s.yFrom;
    const double length = dx * dx + dy * dy;
    // Clamping keeps the nearest point on the element: from (0,0) to (10,0), the point (13,4)
    // gives t = 1 and distance 5. A zero-length element counts as its start point.
    const double t = length == 0 ? 0 : std::clamp(((x - s.xFrom) * dx + (y - s.yFrom) * dy) / length, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(x - (s.xFrom + t * dx), y - (s.yFrom + t * dy)));
  }
  return nearest;
}
