/*
 * Builds GeoTIFFs, MBTiles databases and flat tiles for tests, and works out where places fall in
 * degrees and on the screen. Coordinate conversions between EPSG systems go through one function
 * that keeps its GDAL transformations in a static map, with no lock around it. Tile pixels are
 * encoded in memory by libpng, libjpeg or libwebp, and the bytes come back as a vector the caller
 * owns. A tile database is made in two steps: its tables through one SQLite connection, then its
 * rows through a second.
 */
#include "tests/picture_maker/map_fixtures.h"

#include <gdal.h>
#include <ogr_srs_api.h>
#include <png.h>
#include <sqlite3.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "support/georeference/georeference.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The caller owns the returned handle and must destroy it.
OGRSpatialReferenceH ReferenceOf(int epsg) {
  OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(reference, epsg);
  // Without this, GDAL takes EPSG:4326 as latitude first, and x and y would be swapped for
  // degrees.
  OSRSetAxisMappingStrategy(reference, OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

// One transformation for each pair of coordinate systems, kept: making one
// costs far more than using it, and maps transform every pixel.
struct Transformations {
  // Keyed by {from, to}, so the two directions between the same systems are separate entries.
  std::map<std::pair<int, int>, OGRCoordinateTransformationH> made;
  ~Transformations() {
    for (auto& [pair, transformation] : made) OCTDestroyCoordinateTransformation(transformation);
  }
};

std::array<double, 2> Transform(int from, int to, double x, double y) {
  static Transformations kept;
  // A new pair gets a null entry here; as this is a reference, the assignment below fills the map
  // itself.
  OGRCoordinateTransformationH& transformation = kept.made[{from, to}];
  if (transformation == nullptr) {
    OGRSpatialReferenceH a = ReferenceOf(from), b = ReferenceOf(to);
    transformation = OCTNewCoordinateTransformation(a, b);
    // The transformation holds its own copies of both references, so these can go.
    OSRDestroySpatialReference(a);
    OSRDestroySpatialReference(b);
  }
  // Overwrites x and y in place; they are parameters passed by value, so the caller's numbers
  // stay.
  OCTTransform(transformation, 1, &x, &y, nullptr);
  return {x, y};
}

// Web Mercator's y on a sphere of radius 1: 0 at the equator and growing northwards, so 45 degrees
// gives asinh(1), about 0.881.
double MercatorDown(double latitude) { return std::asinh(std::tan(latitude * kPi / 180)); }

}  // namespace

void WriteGeoTiff(const std::string& path, const GeoTiffLayout& layout) {
  GDALAllRegister();
  // floatSamples wins when sixteenBits is set too.
  const GDALDataType type = layout.floatSamples ? GDT_Float32 : layout.sixteenBits ? GDT_UInt16 : GDT_Byte;
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=64", "BLOCKYSIZE=64", "COMPRESS=DEFLATE", nullptr};
  GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), layout.width, layout.height, layout.bands,
                                    type, const_cast<char**>(options));
  if (dataset == nullptr) throw std::runtime_error("cannot write " + path);
  if (layout.epsg != 0) {
    double transform[6];
    std::copy(layout.transform.begin(), layout.transform.end(), transform);
    GDALSetGeoTransform(dataset, transform);
    OGRSpatialReferenceH reference = ReferenceOf(layout.epsg);
    GDALSetSpatialRef(dataset, reference);
    OSRDestroySpatialReference(reference);
  }
  if (layout.alpha)
    GDALSetRasterColorInterpretation(GDALGetRasterBand(dataset, layout.bands), GCI_AlphaBand);
  if (!layout.colourTable.empty()) {
    GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
    for (size_t i = 0; i < layout.colourTable.size(); ++i) {
      GDALColorEntry entry = {layout.colourTable[i][0], layout.colourTable[i][1], layout.colourTable[i][2], 255};
      GDALSetColorEntry(table, static_cast<int>(i), &entry);
    }
    GDALSetRasterColorTable(GDALGetRasterBand(dataset, 1), table);
    GDALDestroyColorTable(table);
  }
  // GDAL counts bands from 1. The alpha band gets no no-data value: 4 bands with alpha mark bands
  // 1 to 3.
  for (int b = 1; layout.hasNoData && b <= layout.bands - (layout.alpha ? 1 : 0); ++b)
    GDALSetRasterNoDataValue(GDALGetRasterBand(dataset, b), layout.noData);
  std::vector<double> row(layout.width);
  for (int b = 0; b < layout.bands; ++b) {
    for (int y = 0; y < layout.height; ++y) {
      // sample runs again for each band, and one of its values is used each time, so it must give
      // the same answer for the same pixel.
      for (int x = 0; x < layout.width; ++x) row[x] = layout.sample(x, y)[b];
      // GDAL converts the doubles to the band's type, rounding and clamping: 300 becomes 255 in a
      // Byte band.
      if (GDALRasterIO(GDALGetRasterBand(dataset, b + 1), GF_Write, 0, y, layout.width, 1, row.data(), layout.width, 1,
                       GDT_Float64, 0, 0) != CE_None)
        throw std::runtime_error("cannot write the pixels of " + path);
    }
  }
  // Closing writes out what GDAL still holds in its cache; the file is complete only after this.
  GDALClose(dataset);
}

std::array<double, 2> ToDegrees(int epsg, double x, double y) { return Transform(epsg, 4326, x, y); }
std::array<double, 2> FromDegrees(int epsg, double longitude, double latitude) {
  return Transform(4326, epsg, longitude, latitude);
}

std::vector<uint8_t> FlatTile(TileFormat format, int side, std::array<uint8_t, 3> rgb) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgb[i % 3];
  std::vector<uint8_t> bytes;
  if (format == TileFormat::kWebp) {
    uint8_t* out = nullptr;
    // Lossless, so the tile decodes to exactly rgb.
    const size_t size = WebPEncodeLosslessRGB(pixels.data(), side, side, side * 3, &out);
    bytes.assign(out, out + size);
    WebPFree(out);
  } else if (format == TileFormat::kPng) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the next one writes, and sets size to
    // the bytes used.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
  } else {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so it must come after that is set, and before the quality, which it
    // would reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < side; ++y) {
      JSAMPROW row = &pixels[static_cast<size_t>(y) * side * 3];
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // libjpeg allocates out with malloc, and out and size are final only once compression is
    // finished.
    bytes.assign(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
  }
  return bytes;
}

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* database = nullptr;
  char* error = nullptr;
  if (sqlite3_open(path.c_str(), &database) != SQLITE_OK ||
      sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before the close, as it belongs to the connection. SQLite normally
    // gives a handle even when opening fails.
    std::string why = error != nullptr ? error : sqlite3_errmsg(database);
    sqlite3_free(error);
    sqlite3_close(database);
    throw std::runtime_error("sqlite: " + why);
  }
  sqlite3_close(database);
}

void WriteMbtiles(const std::string& path, const std::vector<StoredTile>& tiles) {
  RunSql(path,
         "CREATE TABLE metadata (name TEXT, value TEXT);"
         "INSERT INTO metadata VALUES ('name', 'test'), ('format', 'png');"
         "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
         "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);");
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
  for (const StoredTile& tile : tiles) {
    sqlite3_bind_int(insert, 1, tile.zoom);
    sqlite3_bind_int(insert, 2, tile.column);
    // Turns the row counted from the north into one from the south: at zoom 12, row 1413 is stored
    // as 4095 - 1413 = 2682.
    sqlite3_bind_int(insert, 3, (1 << tile.zoom) - 1 - tile.row);
    sqlite3_bind_blob(insert, 4, tile.data.data(), static_cast<int>(tile.data.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("cannot insert a tile into " + path);
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(insert);
  }
  // Must precede the close, which refuses while a statement is still open.
  sqlite3_finalize(insert);
  sqlite3_close(database);
}

std::array<double, 2> TileCornerDegrees(int zoom, double column, double row) {
  const double tiles = std::ldexp(1.0, zoom);
  const double longitude = column / tiles * 360 - 180;
  // The inverse of MercatorDown. Row 0 gives about 85.05 degrees and the middle row the equator;
  // fractions work too, so adding 0.5 to column and row gives a tile's centre.
  const double latitude = std::atan(std::sinh(kPi * (1 - 2 * row / tiles))) * 180 / kPi;
  return {longitude, latitude};
}

std::array<double, 2> ScreenPositionOf(const std::string& program, double longitude, double latitude) {
  Georeference g;
  std::string whyNot;
  if (!ReadGeoreference(program, &g, &whyNot)) throw std::runtime_error(whyNot);
  const bool mercator = g.projection == MapProjection::kWebMercator;
  auto down = [mercator](double value) { return mercator ? MercatorDown(value) : value; };
  const double across = (longitude - g.bounds.west) / (g.bounds.east - g.bounds.west);
  // A share of the height, so Mercator's scale cancels out. In plate carree, 48.6 between 48.7 and
  // 48.5 gives 0.5. Points outside the bounds fall below 0 or above 1 and are not clamped.
  const double fromTop = (down(g.bounds.north) - down(latitude)) / (down(g.bounds.north) - down(g.bounds.south));
  return {g.left + across * g.width, g.top + fromTop * g.height};
}
