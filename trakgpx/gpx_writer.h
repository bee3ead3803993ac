// Writing a GPX 1.1 document (the format every GPS program and map site
// reads): the file's time, waypoints and one track of segments, as UTF-8 XML.
#pragma once

#include <string>
#include <vector>

#include "trakgpx/gpx_reader.h"  // GpxPoint, GpxWaypoint

struct GpxTrackFile {
  std::string time;                              // an XML date-time; empty: none
  std::vector<GpxWaypoint> waypoints;            // names in UTF-8; an empty one is left out
  std::string trackName;                         // UTF-8; empty: none
  std::string trackDescription;                  // UTF-8; empty: none
  std::vector<std::vector<GpxPoint>> segments;   // the track's trkseg elements, in order
};

// The document, in the GPX 1.1 namespace, creator trakgpx; positions with
// 7 decimals (about a centimetre). Texts are escaped, and characters XML
// cannot hold (control characters other than tab, line feed and carriage
// return, and malformed UTF-8) are dropped.
std::string GpxText(const GpxTrackFile& file);

// A text as XML character data or an attribute value: & < > " escaped,
// characters XML cannot hold dropped.
std::string XmlEscaped(const std::string& utf8);
