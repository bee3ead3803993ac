/*
 * Opens the input picture, decides from its first eight bytes what it is, and decodes it into a
 * row queue. OpenPicture fills a PictureFile: PNG and JPEG keep the open stream, while other
 * content closes it and goes to GDAL by path. ReadPicture then picks the decoder by the recorded
 * kind and marks the end of the rows for the thread taking them. ClosePicture releases whichever
 * handles are held.
 */
#include "trakpic/picture_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "trakpic/map_raster.h"
#include "trakpic/tile_map.h"

namespace {

// A name ending in .tif or .tiff, in any case, is a map for GDAL even when
// GDAL cannot open it: its message then says why.
bool NamedAsTiff(const std::string& path) {
  std::string lower;
  for (char c : path) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  auto endsWith = [&lower](const std::string& end) {
    // The length is compared first because the subtraction is unsigned and would wrap for a name
    // shorter than the ending.
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  return endsWith(".tif") || endsWith(".tiff");
}

}  // namespace

bool OpenPicture(const std::string& path, PictureFile* picture, std::string* whyNot) {
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) {
    *whyNot = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  // On Linux a folder opens for reading without error and fails only at the first read, so it is
  // caught here.
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    *whyNot = "cannot read " + path + ": " + std::strerror(EISDIR);
    return false;
  }
  picture->path = path;
  picture->file = file;
  // These bytes are not pushed back, as a pipe cannot rewind; ReadPngHeader tells libpng that they
  // are gone.
  picture->startBytes = std::fread(picture->start, 1, sizeof picture->start, file);
  if (std::ferror(file)) {
    // Saved before ClosePicture, whose fclose may change errno.
    int readErrno = errno;
    ClosePicture(picture);
    *whyNot = "cannot read " + path + ": " + std::strerror(readErrno);
    return false;
  }
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const uint8_t* start = picture->start;
  if (picture->startBytes == 8 && std::memcmp(start, kPngSignature, 8) == 0) {
    picture->kind = PictureKind::kPng;
  } else if (picture->startBytes >= 3 && start[0] == 0xff && start[1] == 0xd8 && start[2] == 0xff) {
    picture->kind = PictureKind::kJpeg;
  } else {
    // Anything else is for GDAL, which reads the file by its name.
    ClosePicture(picture);
    std::string why;
    if (OpenMapRaster(path, &picture->raster, &why)) {
      picture->kind = PictureKind::kMapRaster;
      return true;
    }
    if (NamedAsTiff(path))
      *whyNot = "cannot read " + path + " as a map: " + (why.empty() ? "GDAL cannot open it" : why);
    else
      *whyNot = path + " is not a PNG or JPEG picture, nor a map GDAL reads";
    return false;
  }
  return true;
}

// Each pointer is nulled once released, so a second call does not close the same stream again.
void ClosePicture(PictureFile* picture) {
  if (picture->file != nullptr) std::fclose(picture->file);
  picture->file = nullptr;
  CloseMapRaster(picture->raster);
  picture->raster = nullptr;
  CloseTileMap(picture->tiles);
  picture->tiles = nullptr;
}

bool ReadPicture(PictureFile* picture, RowQueue* queue, Progress* progress, std::string* whyNot) {
  bool ok = false;
  switch (picture->kind) {
    case PictureKind::kPng: ok = ReadPngRows(picture, queue, progress, whyNot); break;
    case PictureKind::kJpeg: ok = ReadJpegRows(picture, queue, progress, whyNot); break;
    case PictureKind::kMapRaster: ok = ReadMapRasterRows(picture->raster, queue, progress, whyNot); break;
    case PictureKind::kTileMap: ok = ReadTileRows(picture->tiles, queue, progress, whyNot); break;
  }
  // Needed on failure too: a thread waiting in WaitForLayout or TakeBatch wakes only when rows
  // come or the queue is finished, and ok is what AllRowsCame later reports.
  FinishRows(queue, ok);
  return ok;
}

bool RefusedForSize(long long width, long long height, const std::string& path, std::string* whyNot) {
  // True means refused, so a good size returns false. 12000 x 10000 is exactly 120 million pixels
  // and passes; 12001 x 10000 does not. The product is taken in long long, where two int sides
  // cannot overflow.
  if (width > 0 && height > 0 && width * height <= kLargestPicturePixels) return false;
  if (width <= 0 || height <= 0)
    *whyNot = path + " is damaged: it has no pixels";
  else
    *whyNot = path + " is too large (" + std::to_string(width) + " x " + std::to_string(height) + "); at most " +
              std::to_string(kLargestPicturePixels / 1000000) + " million pixels are taken";
  return true;
}
