/*
 * Encodes the screen picture as a PNG in memory. EncodePreviewPng points libpng at the rows of the
 * caller's picture, EncodeRows writes them, and AppendBytes gathers the output. A libpng error
 * jumps back into EncodeRows, which returns false, and the result is then emptied.
 */
#include "trakpic/preview_png.h"

#include <png.h>

#include <csetjmp>

namespace {

struct PngWrite {
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;
  std::jmp_buf jump;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  write->bytes.insert(write->bytes.end(), data, data + length);
}

// Passed instead of null, for which libpng would use its own flush and treat the io pointer as a
// FILE.
void FlushNothing(png_structp) {}

// libpng does not allow an error handler to return, hence the jump.
void WriteError(png_structp png, png_const_charp) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::longjmp(write->jump, 1);
}

// All state lives in *write, so the jump back skips no clean-up.
bool EncodeRows(png_structp png, png_infop info, PngWrite* write, const Palette& palette) {
  if (setjmp(write->jump)) return false;
  png_set_write_fn(png, write, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {palette.rgb[i][0], palette.rgb[i][1], palette.rgb[i][2]};
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  png_write_image(png, write->rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePreviewPng(const ScreenPicture& screen, const Palette& palette) {
  PngWrite write;
  write.rows.resize(kScreenHeight);
  // The screen must hold kScreenWidth x kScreenHeight bytes; the rows point into it uncopied, and
  // libpng only reads through them.
  for (int y = 0; y < kScreenHeight; ++y)
    write.rows[y] = const_cast<png_bytep>(&screen[static_cast<size_t>(y) * kScreenWidth]);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, WriteError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && EncodeRows(png, info, &write, palette);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // Drops a half-written PNG, since empty is how the caller learns of failure.
  if (!ok) write.bytes.clear();
  return write.bytes;
}
