// The screen as an 8-bit paletted PNG: the pixel values are the palette
// indices, the palette the 6-bit one expanded as the window shows it.
#include "platform/screen_png.h"

#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/screen.h"

namespace {

// libdeflate's fastest level, rows unfiltered. On the 601 frames of a
// 600-element replay over the demo map (bench/frame_png_bench) it takes 23%
// of the CPU time of libpng with zlib's level 3 and no filter, as frames were
// written before (4.8 ms a frame against 21.2), for files 0.56% larger.
// Level 2 makes them 1.7% smaller than zlib's but takes 42% of its time,
// level 3 2.5% smaller in 51%. Row filters only make them larger: the pixels
// are palette indices of a dithered picture, so neither the pixel on the left
// (18% larger, 30% of the time) nor the one above (46%, 35%) foretells a
// pixel, and no row of a frame repeats most of the one above it.
constexpr int kDeflateLevel = 1;

struct CompressorEnd {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// One compressor a thread, kept for the thread's life: the frames of a
// folder are compressed on every core at once.
libdeflate_compressor* ThreadCompressor() {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorEnd> compressor(
      libdeflate_alloc_compressor(kDeflateLevel));
  return compressor.get();
}

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// Fills in a chunk whose data stands after the room for its length and type:
// those, and the CRC of type and data after it.
void CloseChunk(uint8_t* chunk, const char type[4], std::size_t length) {
  PutBigEndian(chunk, static_cast<uint32_t>(length));
  std::memcpy(chunk + 4, type, 4);
  PutBigEndian(chunk + 8 + length, libdeflate_crc32(0, chunk + 4, 4 + length));
}

void PutChunk(const char type[4], const uint8_t* data, std::size_t length, std::vector<uint8_t>* bytes) {
  const std::size_t at = bytes->size();
  bytes->resize(at + 8 + length + 4);
  if (length > 0) std::memcpy(bytes->data() + at + 8, data, length);
  CloseChunk(bytes->data() + at, type, length);
}

png_image PalettedImage(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  return image;
}

}  // namespace

bool SaveScreenPng(const std::string& path) {
  if (!ScreenIsOpen()) return false;
  uint8_t colourMap[kPaletteBytes];
  ExpandPalette(PaletteEntries(), colourMap);
  png_image image = PalettedImage(kScreenWidth, kScreenHeight);
  int written = png_image_write_to_file(&image, path.c_str(), 0, ScreenPixels(), kScreenWidth, colourMap);
  png_image_free(&image);
  return written != 0;
}

bool EncodePalettedPng(const uint8_t* pixels, int width, int height, const uint8_t rgb8[kPaletteBytes],
                       std::vector<uint8_t>* bytes) {
  bytes->clear();
  libdeflate_compressor* compressor = ThreadCompressor();
  if (compressor == nullptr || width <= 0 || height <= 0) return false;
  try {
    // Each row behind its filter byte 0 (none): the palette indices as they are.
    thread_local std::vector<uint8_t> rows;
    const std::size_t rowBytes = static_cast<std::size_t>(width) + 1;
    rows.resize(rowBytes * height);
    for (int y = 0; y < height; ++y) {
      rows[y * rowBytes] = 0;
      std::memcpy(&rows[y * rowBytes + 1], pixels + static_cast<std::size_t>(y) * width, width);
    }

    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bytes->insert(bytes->end(), signature, signature + sizeof signature);
    uint8_t header[13] = {};
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;  // bits a pixel
    header[9] = 3;  // paletted; compression, filter and interlace methods 0
    PutChunk("IHDR", header, sizeof header, bytes);
    const uint8_t perceptual = 0;
    PutChunk("sRGB", &perceptual, 1, bytes);
    PutChunk("PLTE", rgb8, kPaletteBytes, bytes);

    // One IDAT chunk, compressed in place, and the end.
    const std::size_t at = bytes->size();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rows.size());
    bytes->resize(at + 8 + bound + 4);
    const std::size_t compressed =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), bytes->data() + at + 8, bound);
    if (compressed == 0 || compressed > 0x7fffffff) {
      bytes->clear();
      return false;
    }
    bytes->resize(at + 8 + compressed + 4);
    CloseChunk(bytes->data() + at, "IDAT", compressed);
    PutChunk("IEND", nullptr, 0, bytes);
  } catch (const std::bad_alloc&) {
    bytes->clear();
    return false;
  }
  return true;
}
