// Reading a GPX file (GPX 1.0 or 1.1, the format GPS devices, phone apps and
// route planners save rides in) with expat, for what a trip takes from it:
// the ride's points in order with their times, its name and description,
// the first time stamp, and the named waypoints. The ride is one track (all
// its segments in order), every track of the file joined in order, or one
// route (rte: the planned points of a route planner).
//
// The file is read piece by piece (ReadGpxPiece): each piece's points are
// handed over as they are read, so the reader holds only those of one piece
// and the caller keeps of them what it needs.
//
// GPX files come from outside, so the reading is bounded: a document that
// declares entities of its own is refused (GPX has no use for them; this
// shuts out entity expansion bombs), no external entity or DTD is ever
// loaded, elements may nest only so deep, no token (a tag with its attribute
// values, a text, a comment, a CDATA section, a processing instruction, the
// document type declaration) may run longer than kLongestToken
// (token_bounds.h: expat holds a whole one), the element and attribute names
// expat keeps (every distinct one, and those of the open elements with their
// namespace declarations) may take only 1 MB, texts are kept only up to a
// length, and a ride of more points than kMostTrackPoints is refused.
//
// Besides the encodings expat reads itself (UTF-8, UTF-16, ISO-8859-1,
// US-ASCII), the single-byte ones of single_byte_encodings.h are read; every
// text comes out as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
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

// Which ride of the file is read.
enum class RideChoice : uint8_t {
  kFirstWithPoints,  // the first track that has points; without any, the first route that has
  kTrack,            // track `number`
  kAllTracks,        // every track in order, joined as one track's segments are
  kRoute,            // route `number`
};

struct GpxSelection {
  RideChoice choice = RideChoice::kFirstWithPoints;
  int number = 1;  // from 1, for kTrack and kRoute
};

constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

struct GpxRidePoint {
  GpxPoint at;
  double seconds = kNoTime;  // its time (gpx_time.h), kNoTime when it has none that reads
  bool onRoute = false;      // a route point (kFirstWithPoints hands over the first route's
                             // points until a track point comes)
};

// What a track or a route says of itself, and the first time of its points.
struct GpxRideTexts {
  int number = 0;              // which track or route, from 1; 0: none with points was read
  std::string name;            // UTF-8
  std::string description;     // UTF-8
  std::string firstPointTime;  // of the first point that has a time, as written
};

struct GpxRide {
  int trackCount = 0;  // tracks in the file
  int routeCount = 0;  // routes in the file
  GpxRideTexts track;  // the track read (of every track joined: the first that has points)
  GpxRideTexts route;  // the route read
  std::vector<GpxRidePoint> points;     // read and not yet taken by the caller, in order
  std::size_t trackPoints = 0;          // track points handed over in all
  std::size_t routePoints = 0;          // route points handed over in all
  std::string metadataTime;             // the file's own time (metadata, or GPX 1.0's top-level time)
  std::vector<GpxWaypoint> waypoints;   // those with a name, in file order, up to kMostWaypoints
  int waypointsBeyondLimit = 0;         // named waypoints past kMostWaypoints
};

constexpr std::size_t kMostTrackPoints = 5'000'000;
constexpr std::size_t kMostWaypoints = 10'000;
constexpr int kDeepestNesting = 256;
constexpr std::size_t kLongestText = 4096;  // bytes kept of a name, description or time

struct GpxParse;

// A GPX file being read.
struct GpxFile {
  std::string path;
  int descriptor = -1;
  std::unique_ptr<GpxParse> parse;
  GpxFile();
  GpxFile(const GpxFile&) = delete;
  GpxFile& operator=(const GpxFile&) = delete;
  ~GpxFile();  // closes the file and frees the parser
};

// Opens the file at path (only a regular file) to read the ride chosen into
// ride. False with one line saying why when it cannot be read.
bool OpenGpxFile(const std::string& path, const GpxSelection& selection, GpxRide* ride, GpxFile* file,
                 std::string* whyNot);

// Reads the next piece of the file: its ride points are added to
// ride->points, and the rest of the ride filled in as it comes. ended is set
// after the last piece. False with one line saying why when the document is
// not well-formed XML, not GPX, or breaks a bound above; a track point, route
// point or waypoint without a valid lat and lon makes it malformed too. The
// reason names the file and the line of the fault. A missing track or route
// is not an error here: the counts say how many there are.
bool ReadGpxPiece(GpxFile* file, bool* ended, std::string* whyNot);

// The whole GPX document in text, every ride point kept in ride->points;
// the reason names no file.
bool ParseGpx(std::string_view text, const GpxSelection& selection, GpxRide* ride, std::string* whyNot);

// The whole file at path, every ride point kept in ride->points.
bool ReadGpxFile(const std::string& path, const GpxSelection& selection, GpxRide* ride, std::string* whyNot);
