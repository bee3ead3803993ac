// Reading the input picture: a PNG (any bit depth and colour type, alpha
// composited over black, interlaced or not) or a JPEG (greyscale, colour or
// CMYK), told by the file's first bytes, not by its name, and read once from
// start to end, so a pipe serves as well as a file. Any other file named
// .tif or .tiff, or that GDAL opens as a raster, is a map (map_raster.h);
// an MBTiles file is opened as a tile map (tile_map.h).
//
// The picture is decoded a few rows at a time into a row queue (row_queue.h)
// and never held whole. What a hostile file can ask for is bounded: the
// declared size is checked before anything is allocated for it, a JPEG may
// have at most so many scans (each one makes the decoder go over the whole
// picture again) and its decoder at most so much memory (a progressive JPEG
// is held whole as coefficients, three to six bytes a pixel).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/files/progress.h"
#include "trakpic/row_queue.h"

// The largest picture taken, in pixels (a decoding time of a few seconds),
// and the longest side of a PNG.
constexpr long long kLargestPicturePixels = 120LL * 1000 * 1000;
constexpr int kLongestPngSide = 1000 * 1000;
// Real encoders write up to a dozen or two scans.
constexpr int kMostJpegScans = 100;
constexpr long kJpegDecoderBytes = 256L * 1024 * 1024;

enum class PictureKind { kPng, kJpeg, kMapRaster, kTileMap };

struct MapRaster;
struct TileMap;

struct PictureFile {
  std::string path;
  FILE* file = nullptr;
  PictureKind kind = PictureKind::kPng;
  uint8_t start[8] = {};  // the first bytes, already read
  size_t startBytes = 0;
  MapRaster* raster = nullptr;  // kMapRaster: opened through GDAL (file is null)
  TileMap* tiles = nullptr;     // kTileMap: set by the caller (file is null)
};

// Opens the file and tells its kind; false with a one-line reason (cannot
// read it, not a PNG, JPEG or map GDAL reads, a .tif GDAL cannot read).
bool OpenPicture(const std::string& path, PictureFile* picture, std::string* whyNot);
void ClosePicture(PictureFile* picture);

// Decodes the picture into the queue: StartRows with its layout, then all its
// rows, then FinishRows (which is called on failure too, as incomplete). On failure returns
// false with a one-line reason (damaged, too large). progress may be null.
bool ReadPicture(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot);

// Shared by the two decoders.
// True (and whyNot set) if a width x height picture is refused for its size.
bool RefusedForSize(long long width, long long height, const std::string& path, std::string* whyNot);
bool ReadPngRows(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot);
bool ReadJpegRows(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot);
