// Reading a GPX file (GPX 1.0 or 1.1, the format GPS devices and phone apps
// save rides in) with expat, for what a trip takes from it: one track's
// points in order over all its segments, its name and description, the
// first time stamp, and the named waypoints.
//
// GPX files come from outside, so the reading is bounded: the file is
// streamed (memory grows with the chosen track's points, never with the
// rest), a document that declares entities of its own is refused (GPX has
// no use for them; this shuts out entity expansion bombs), no external
// entity or DTD is ever loaded, elements may nest only so deep, no token (a
// tag with its attribute values, a text, a comment, a CDATA section, a
// processing instruction, the document type declaration) may run longer than
// kLongestToken (token_bounds.h: expat holds a whole one), the element and
// attribute names expat keeps (every distinct one, and those of the open
// elements with their namespace declarations) may take only 1 MB, texts are
// kept only up to a length, and a ride of more points than kMostTrackPoints
// is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct GpxPoint {
  double latitude = 0;   // degrees, -90..90
  double longitude = 0;  // degrees, -180..180
};

struct GpxWaypoint {
  GpxPoint at;
  std::string name;  // UTF-8, as the file holds it
};

struct GpxRide {
  int trackCount = 0;             // tracks in the file
  std::vector<GpxPoint> points;   // of the chosen track, all segments in order
  std::string trackName;          // UTF-8
  std::string trackDescription;   // UTF-8
  std::string firstPointTime;     // the chosen track's first point time, as written
  std::string metadataTime;       // the file's own time (metadata, or GPX 1.0's top-level time)
  std::vector<GpxWaypoint> waypoints;  // those with a name, in file order, up to kMostWaypoints
  int waypointsBeyondLimit = 0;        // named waypoints past kMostWaypoints
};

constexpr std::size_t kMostTrackPoints = 5'000'000;
constexpr std::size_t kMostWaypoints = 10'000;
constexpr int kDeepestNesting = 256;
constexpr std::size_t kLongestText = 4096;  // bytes kept of a name, description or time

// Reads the GPX document in text; track is 1-based (1: the first track).
// False with one line saying why when it is not well-formed XML, not GPX, or
// breaks a bound above; a track point or waypoint without a valid lat and lon
// makes it malformed too. The reason names the line of the fault. A missing
// track is not an error here: trackCount says how many there are.
bool ParseGpx(std::string_view text, int track, GpxRide* ride, std::string* whyNot);

// The same for the file at path, read in pieces.
bool ReadGpxFile(const std::string& path, int track, GpxRide* ride, std::string* whyNot);
