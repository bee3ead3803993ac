// What the GPX importer's tests share: GPX documents written by code,
// georeferenced background programs in a copy of the program folder,
// trakgpx run there, and the trip it wrote read back through the trip reader.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/program_run.h"
#include "support/georeference/georeference.h"

struct FixturePoint {
  double lat = 0;
  double lon = 0;
  std::string time;  // empty: none
};

struct FixtureTrack {
  std::string name;
  std::string description;
  std::vector<std::vector<FixturePoint>> segments;
};

struct FixtureWaypoint {
  double lat = 0;
  double lon = 0;
  std::string name;  // empty: a waypoint without a name
};

// A GPX 1.1 document with the tracks and waypoints (texts escaped).
std::string GpxDocument(const std::vector<FixtureTrack>& tracks, const std::vector<FixtureWaypoint>& waypoints = {},
                        const std::string& metadataTime = "");
// A document of one track of one segment, dated 1 May 2024 in its metadata.
std::string OneTrackGpx(const std::vector<FixturePoint>& points, const std::vector<FixtureWaypoint>& waypoints = {});

// count points evenly spaced from `from` to `to`, both included.
std::vector<FixturePoint> Line(const FixturePoint& from, const FixturePoint& to, int count);

// The time `seconds` after 06:00:00 UTC on 1 May 2024, as a GPX file writes
// it: "2024-05-01T06:00:00Z" (the days after run on into May).
std::string RideTime(long seconds);
// The points timed from `start` seconds (RideTime) on, `step` seconds apart.
std::vector<FixturePoint> Timed(std::vector<FixturePoint> points, long start, long step);

// The picture most tests use: plate carree, latitude 48..49 and longitude
// 17..18, filling the whole screen. So a degree of longitude is 1024 pixels
// and one of latitude 768, from the top left.
Georeference FullScreenPlateCarree();
// The same bounds and placement in either projection.
Georeference FullScreenPicture(MapProjection projection);
// The position at the middle of screen pixel (x, y) of FullScreenPlateCarree.
FixturePoint AtPixel(double x, double y);

// Writes a background program that paints the screen in one colour, with the
// georeference line (or without, when georeference is null).
void WriteGeoPicture(const std::filesystem::path& folder, const std::string& name, const Georeference* georeference,
                     int colour);
void WriteText(const std::filesystem::path& path, const std::string& text);

// A copy of the program folder with the picture GEO.EXE (FullScreenPlateCarree,
// colour 7) and no trip files.
struct GpxFolder : TestFolder {
  GpxFolder();
};

// Runs trakgpx in the folder with the arguments.
ProgramRun RunTrakgpx(const TestFolder& folder, const std::vector<std::string>& arguments);

// Reads the trip file through the trip reader, in the folder (where its
// picture must be).
TripDocument ReadTrip(const std::filesystem::path& folder, const std::string& name);

// The distance from (x, y) to the route of the trip's drawn segments.
double DistanceToRoute(const TripDocument& trip, double x, double y);
