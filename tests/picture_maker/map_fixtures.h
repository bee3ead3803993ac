// Map files for the picture maker's tests, made by code: GeoTIFFs written
// through GDAL (any coordinate system, band layout and sample type), MBTiles
// databases written through SQLite, flat-coloured tiles as PNG, JPEG or
// WebP, and where the georeference line says a place on Earth shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A GeoTIFF: epsg 0 writes no georeference. sample(x, y) gives the bands'
// values of a pixel (as many as bands); for a colour table, band 1 is the
// index. The geotransform is GDAL's: west edge, pixel width, 0, north edge,
// 0, minus the pixel height, in the coordinate system's units.
struct GeoTiffLayout {
  int epsg = 4326;
  std::array<double, 6> transform = {};
  int width = 0, height = 0;
  int bands = 3;
  bool sixteenBits = false;
  bool floatSamples = false;
  bool alpha = false;  // the last band is alpha
  std::vector<std::array<uint8_t, 3>> colourTable;  // non-empty: band 1 indexes it
  bool hasNoData = false;
  double noData = 0;
  std::function<std::vector<double>(int x, int y)> sample;
};
void WriteGeoTiff(const std::string& path, const GeoTiffLayout& layout);

// Longitude and latitude of a point given in a coordinate system's units,
// and back (through GDAL's coordinate transformation).
std::array<double, 2> ToDegrees(int epsg, double x, double y);
std::array<double, 2> FromDegrees(int epsg, double longitude, double latitude);

// Flat-coloured square tiles.
enum class TileFormat { kPng, kJpeg, kWebp };
std::vector<uint8_t> FlatTile(TileFormat format, int side, std::array<uint8_t, 3> rgb);

// An MBTiles database. row is counted from the north (as web maps count);
// the file stores it from the south, as MBTiles does.
struct StoredTile {
  int zoom = 0;
  int column = 0;
  int row = 0;
  std::vector<uint8_t> data;
};
void WriteMbtiles(const std::string& path, const std::vector<StoredTile>& tiles);
// Runs SQL on a database file (made if missing).
void RunSql(const std::string& path, const std::string& sql);

// Where a tile's corner lies: its north-west corner at a zoom level.
std::array<double, 2> TileCornerDegrees(int zoom, double column, double row);

// The screen position (pixels from the top left, edges at whole numbers)
// where the georeference line of the program at path places a point.
std::array<double, 2> ScreenPositionOf(const std::string& program, double longitude, double latitude);
