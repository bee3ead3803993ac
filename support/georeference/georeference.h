// Where on Earth a background program's picture lies: the bounds of the
// source picture in degrees, the projection it was drawn in, and where the
// picture maker placed it on the 1024 x 768 screen. The picture maker writes
// this as one comment line of the program's script block, which the shell
// skips; trakgpx reads it back to put GPS positions onto the screen.
//
// The line (one line, single spaces, ending in a newline):
//
//   # TRAK georeference: bounds=SOUTH,WEST,NORTH,EAST projection=web-mercator picture=WxH offset=LEFT,TOP size=WxH
//
// - bounds: decimal degrees of the source picture's edges (south, west, north
//   and east), each as the shortest text that reads back to the same double;
// - projection: "web-mercator" (as web map exports are) or "plate-carree"
//   (latitude and longitude as plain straight axes);
// - picture: the source picture's size in pixels;
// - offset, size: the rectangle the picture fills on the screen after the
//   aspect-keeping fit, in screen pixels from the top left. The source's
//   west edge lies on the left side of pixel column LEFT, its east edge on
//   the right side of column LEFT + W - 1, north and south likewise.
// A program without the line has no georeference; it paints as before.
#pragma once

#include <string>
#include <string_view>

// A background program's script block: the text before its screen's bytes,
// where the line stands.
constexpr int kScriptBlockBytes = 4096;

enum class MapProjection { kWebMercator, kPlateCarree };

struct GeoBounds {
  double south = 0;
  double west = 0;
  double north = 0;
  double east = 0;
};

struct Georeference {
  GeoBounds bounds;
  MapProjection projection = MapProjection::kWebMercator;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int left = 0;  // the placed picture on the screen
  int top = 0;
  int width = 0;
  int height = 0;
};

// The northernmost latitude Web Mercator shows (the square world's edge).
constexpr double kWebMercatorLimit = 85.05112877980659;

// "web-mercator" or "plate-carree"; false with the reason for anything else.
bool ParseProjection(std::string_view text, MapProjection* projection, std::string* whyNot);

// "SOUTH,WEST,NORTH,EAST" in decimal degrees (spaces around the numbers are
// allowed): south below north, west below east, latitudes within the
// projection's range, longitudes within -180..180. False with the reason.
bool ParseBounds(std::string_view text, MapProjection projection, GeoBounds* bounds, std::string* whyNot);

// The comment line above, newline included.
std::string GeoreferenceLine(const Georeference& georeference);

// Finds and reads the line in a program's script block (the text before its
// picture). Found: true with *found set, or false with the reason when the
// line is there but damaged. No line at all: true with *found false.
bool FindGeoreference(std::string_view scriptBlock, Georeference* georeference, bool* found, std::string* whyNot);

// Reads the script block of the background program at path (a regular file
// whose third byte is 255) and the georeference in it. False with one line
// saying why: it cannot be read, it is not a background program, it has no
// georeference (made without bounds), or the line is damaged.
bool ReadGeoreference(const std::string& path, Georeference* georeference, std::string* whyNot);
