// Maps read through GDAL: a GeoTIFF, or any raster GDAL reads with a
// georeference (a coordinate system and a geotransform or ground control
// points). Whatever the map's coordinate system, GDAL warps it into the
// picture's projection (EPSG:3857 for web-mercator, EPSG:4326 for
// plate-carree), over the map's own extent or over the bounds asked for, and
// the warped rows stream into the row queue as a decoder's do: the scaling,
// dithering and writing are the PNG's and JPEG's.
//
// Bands: one (grey, or indices into a colour table), two (grey and alpha),
// three (red, green, blue) or four (and alpha); 8- or 16-bit samples (16 bits
// are scaled to 8 as a 16-bit PNG's are). What holds no data (a nodata
// value, a transparent pixel, beyond the map's edge after the warp) comes
// with no coverage and ends as colour 0. A raster without a georeference is
// read as it stands, as a plain picture.
//
// The warp keeps the map's own resolution when the map is up to twice its
// place on the screen (nearest neighbour, so a colour table's indices stay
// indices). A smaller map is warped to the screen's resolution, interpolated
// (indices taken as they are). A larger one is first averaged, k x k map
// pixels into one (the colour weighted by its coverage), in memory into a
// copy at least as large as its place on the screen, which GDAL then warps,
// interpolated: the area average the scaling makes, with far less to warp.
// A map of more than 120 million pixels is refused, as a PNG is.
// GDAL keeps at most 4 MB of blocks (rows are read a row of blocks at a
// time); it writes no side files (.aux.xml).
#pragma once

#include <string>

#include "support/files/progress.h"
#include "support/georeference/georeference.h"
#include "trakpic/row_queue.h"

struct MapRaster;

// Opens path with GDAL as a raster, read-only. False with a one-line reason
// when GDAL cannot (then *raster stays null).
bool OpenMapRaster(const std::string& path, MapRaster** raster, std::string* whyNot);
void CloseMapRaster(MapRaster* raster);

// Where the picture comes from and what it shows.
struct MapPlacement {
  bool georeferenced = false;  // false: read as a plain picture
  GeoBounds bounds;            // the picture's edges in WGS 84 degrees, when georeferenced
  int width = 0;               // the picture's size in pixels (after the warp)
  int height = 0;
};

// Sets up the reading: the warp into projection over the map's own extent,
// or over *crop when it is not null (ignored for a raster without a
// georeference). False with a one-line reason: samples other than 8 or 16
// bits, a warp GDAL cannot make, no pixel of the map inside *crop, a picture
// too large.
bool PlaceMapRaster(MapRaster* raster, MapProjection projection, const GeoBounds* crop, MapPlacement* placement,
                    std::string* whyNot);

// Reads the placed picture into the queue, as ReadPicture does. progress may
// be null.
bool ReadMapRasterRows(MapRaster* raster, RowQueue* queue, Progress* progress, std::string* whyNot);
