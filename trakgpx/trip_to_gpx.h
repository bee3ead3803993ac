// The other way round: a trip drawn over a georeferenced picture written out
// as a GPX track (trakgpx TRIP.TRP OUT.gpx), for GPS devices, phone apps and
// map sites.
#pragma once

#include <string>
#include <vector>

#include "trakgpx/gpx_writer.h"

struct GpxExportRequest {
  std::string tripPath;
  std::string gpxPath;
};

struct GpxExportOutcome {
  GpxTrackFile written;
  int trackPoints = 0;
  double lengthKm = 0;       // measured on the drawn route
  int pointsOffPicture = 0;  // track points and waypoints beyond the picture's bounds
  std::vector<std::string> warnings;  // one line each
  std::string summary;                // what was written
};

// Whether the file names ask for an export: a trip first (".TRP"), a GPX
// file second (".gpx"), in either case, and nothing else.
bool AsksForGpxExport(const std::vector<std::string>& names);

// Reads the trip and its picture program's georeference (the picture is
// looked for in the current folder, as the programs look for it) and writes
// the GPX all or nothing (output_file.h):
// - the track: each chain of route elements (each starting where the one
//   before it ended) one trkseg, of its start point and every element's end
//   point; zero-length elements add nothing, a chain's break starts a new
//   trkseg, the origin element is no point. A point is its pixel's centre,
//   put on Earth through the picture's placement and projection;
// - the track's name is the trip's description, its desc the trip's text,
//   the file's time the trip's date; a waypoint for each note at its point,
//   named by its text, its line breaks as spaces; texts from code page 437;
// - the summary names the route's length (haversine, as trips are measured
//   when they are made from a ride) beside the trip's own km figure.
// False with one line saying why when the trip cannot be read or is
// damaged, its picture is not there or has no georeference, or the GPX
// cannot be written; nothing is written then.
bool TripToGpx(const GpxExportRequest& request, GpxExportOutcome* outcome, std::string* whyNot);

// trakgpx TRIP.TRP OUT.gpx from the names: TripToGpx with its lines on the
// terminal (the summary on standard output, warnings and the reason for a
// refusal on standard error). Returns the exit status: 0 written, 1 refused.
int RunGpxExport(const std::vector<std::string>& names);
