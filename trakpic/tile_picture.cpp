/*
 * Reads the size of a PNG, JPEG or WebP picture held in memory, or decodes it into tightly packed
 * RGBA rows. Both public functions go through TileDo, which picks the decoder by leading bytes; a
 * null rgba means header only. DecodeTile reads the header first and sizes the buffer only when it
 * matches the caller's width and height, then parses the same bytes a second time for the pixels.
 * No decoder state outlives a call.
 */
#include "trakpic/tile_picture.h"

#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

enum class TileFormat { kPng, kJpeg, kWebp, kOther };

// Real encoders write a dozen or two scans; each makes the decoder go over
// the whole tile again.
constexpr int kMostJpegScans = 100;
// Counts most for progressive JPEGs, whose coefficients for the whole picture are held until the
// last scan.
constexpr long kJpegDecoderBytes = 32L * 1024 * 1024;

// Each test checks the length first, so short or empty data falls through to kOther. In a WebP,
// bytes 4 to 7 are the RIFF length and are not compared.
TileFormat FormatOf(const uint8_t* data, size_t size) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return TileFormat::kPng;
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return TileFormat::kJpeg;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
    return TileFormat::kWebp;
  return TileFormat::kOther;
}

// A JPEG read from memory; its errors jump back to the reader, which owns
// nothing with a destructor past its setjmp point.
struct JpegTile {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr monitor;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg requires that error_exit never return. The text is formatted before the jump, while the
// error's parameters are still at hand.
void JpegTileError(j_common_ptr info) {
  auto* tile = static_cast<JpegTile*>(info->client_data);
  (*info->err->format_message)(info, tile->message);
  std::longjmp(tile->jump, 1);
}

// Corrupt data (a warning of level -1) is damage, not grey to fill in.
void JpegTileMessage(j_common_ptr info, int level) {
  // Levels of 0 and above are trace messages and are dropped.
  if (level < 0) JpegTileError(info);
}

void MonitorJpegTile(j_common_ptr info) {
  auto* tile = static_cast<JpegTile*>(info->client_data);
  // Scans count from 1, so the 100th still passes and the 101st ends the tile.
  if (tile->info.input_scan_number > kMostJpegScans) {
    std::snprintf(tile->message, sizeof tile->message, "more than %d scans", kMostJpegScans);
    std::longjmp(tile->jump, 1);
  }
}

// Reads the header (rgba null) or the whole tile. False with tile->message.
bool ReadJpegTile(JpegTile* tile, const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba) {
  // A libjpeg error lands here a second time with a nonzero value. The tile belongs to the caller,
  // so its message survives and the decoder can still be destroyed there.
  if (setjmp(tile->jump)) return false;
  jpeg_mem_src(&tile->info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&tile->info, TRUE);
  *width = static_cast<int>(tile->info.image_width);
  *height = static_cast<int>(tile->info.image_height);
  if (rgba == nullptr) return true;
  if (*width > kLargestTileSide || *height > kLargestTileSide) {
    std::snprintf(tile->message, sizeof tile->message, "it is larger than %d pixels", kLargestTileSide);
    return false;
  }
  // A libjpeg-turbo colour space; JPEG has no transparency, so alpha comes out as 255.
  tile->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&tile->info);
  while (tile->info.output_scanline < tile->info.output_height) {
    // libjpeg advances output_scanline itself. In a tile 256 wide, row 3 starts at byte 3 * 256 *
    // 4 = 3072.
    JSAMPROW row = rgba + static_cast<size_t>(tile->info.output_scanline) * *width * 4;
    jpeg_read_scanlines(&tile->info, &row, 1);
  }
  jpeg_finish_decompress(&tile->info);
  return true;
}

bool JpegTileDo(const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba, std::string* whyNot) {
  JpegTile tile;
  tile.info.err = jpeg_std_error(&tile.errors);
  tile.errors.error_exit = JpegTileError;
  tile.errors.emit_message = JpegTileMessage;
  jpeg_create_decompress(&tile.info);
  tile.info.client_data = &tile;
  // The memory manager exists only after jpeg_create_decompress, which also clears the progress
  // pointer, so both are set after it.
  tile.info.mem->max_memory_to_use = kJpegDecoderBytes;
  tile.monitor.progress_monitor = MonitorJpegTile;
  tile.info.progress = &tile.monitor;
  const bool ok = ReadJpegTile(&tile, data, size, width, height, rgba);
  // Reached after success, failure and a header-only read alike, as ReadJpegTile never frees the
  // decoder.
  jpeg_destroy_decompress(&tile.info);
  if (!ok) *whyNot = std::string("a damaged JPEG: ") + tile.message;
  return ok;
}

// The PNG's header (rgba null) or the whole tile, through libpng's
// simplified reading, which composes nothing: alpha stays alpha.
bool PngTileDo(const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba, std::string* whyNot) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool ok = png_image_begin_read_from_memory(&image, data, size) != 0;
  if (ok) {
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    if (rgba != nullptr) {
      image.format = PNG_FORMAT_RGBA;
      // A row stride of 0 means rows packed without padding, top row first.
      ok = png_image_finish_read(&image, nullptr, rgba, 0, nullptr) != 0;
    }
  }
  if (!ok) *whyNot = std::string("a damaged PNG: ") + image.message;
  // Needed after a header-only read, which leaves libpng's state allocated; after a finished read
  // it does nothing.
  png_image_free(&image);
  return ok;
}

bool WebpTileDo(const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba, std::string* whyNot) {
  if (WebPGetInfo(data, size, width, height) == 0) {
    *whyNot = "a damaged WebP picture";
    return false;
  }
  if (rgba == nullptr) return true;
  const size_t bytes = static_cast<size_t>(*width) * *height * 4;
  if (WebPDecodeRGBAInto(data, size, rgba, bytes, *width * 4) == nullptr) {
    *whyNot = "a damaged WebP picture";
    return false;
  }
  return true;
}

bool TileDo(const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba, std::string* whyNot) {
  switch (FormatOf(data, size)) {
    case TileFormat::kPng: return PngTileDo(data, size, width, height, rgba, whyNot);
    case TileFormat::kJpeg: return JpegTileDo(data, size, width, height, rgba, whyNot);
    case TileFormat::kWebp: return WebpTileDo(data, size, width, height, rgba, whyNot);
    case TileFormat::kOther: break;
  }
  *whyNot = "not a PNG, JPEG or WebP picture";
  return false;
}

}  // namespace

bool ReadTileSize(const uint8_t* data, size_t size, int* width, int* height, std::string* whyNot) {
  if (!TileDo(data, size, width, height, nullptr, whyNot)) return false;
  // Applies to all three formats: a side of 1024 passes, 1025 is refused.
  if (*width < 1 || *height < 1 || *width > kLargestTileSide || *height > kLargestTileSide) {
    *whyNot = std::to_string(*width) + " x " + std::to_string(*height) + " pixels (tiles have at most " +
              std::to_string(kLargestTileSide) + " on a side)";
    return false;
  }
  return true;
}

bool DecodeTile(const uint8_t* data, size_t size, int width, int height, std::vector<uint8_t>* rgba,
                std::string* whyNot) {
  int declaredWidth = 0, declaredHeight = 0;
  if (!ReadTileSize(data, size, &declaredWidth, &declaredHeight, whyNot)) return false;
  if (declaredWidth != width || declaredHeight != height) {
    *whyNot = std::to_string(declaredWidth) + " x " + std::to_string(declaredHeight) + " pixels where its level's are " +
              std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // A 256 x 256 tile takes 262,144 bytes. If decoding then fails, the buffer may hold part of a
  // tile; the earlier refusals leave it untouched.
  rgba->resize(static_cast<size_t>(width) * height * 4);
  return TileDo(data, size, &declaredWidth, &declaredHeight, rgba->data(), whyNot);
}
