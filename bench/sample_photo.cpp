/*
 * Paints a photo-like RGB picture in memory and encodes it to a file. Each pixel comes from its
 * relative position plus grain from a fixed seed, so one size gives the same picture on every
 * call. WriteSamplePhoto owns the open file and lends it to the PNG or JPEG writer, which only
 * reads the picture.
 */
#include "bench/sample_photo.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

SamplePhoto MakeSamplePhoto(int width, int height) {
  SamplePhoto photo;
  photo.width = width;
  photo.height = height;
  photo.rgb.resize(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      // As a share of the height, the two waves keep the horizon between 0.33 and 0.57.
      double horizon = 0.45 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 31.0 + 1.0);
      noise = noise * 1664525u + 1013904223u;
      // One grain value serves all three channels, so it shifts brightness rather than tint.
      double grain = (static_cast<int>(noise >> 24) - 128) / 16.0;  // -8 .. +8 levels
      double r, g, b;
      if (v < horizon) {
        r = 90 + 120 * v;
        g = 140 + 90 * v;
        b = 235 - 40 * v;
      } else {
        double field = 0.5 + 0.5 * std::sin(u * 60 + std::sin(v * 20) * 3);
        r = 70 + 60 * field + 40 * v;
        g = 110 + 70 * field - 30 * v;
        b = 40 + 20 * field;
      }
      uint8_t* p = &photo.rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(r + grain, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(g + grain, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(b + grain, 0.0, 255.0));
    }
  }
  return photo;
}

namespace {

bool WritePng(FILE* out, const SamplePhoto& photo, bool interlaced) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, photo.width, photo.height, 8, PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(photo.height);
  // libpng takes pointers to non-const rows though writing only reads them; with the whole picture
  // at hand, png_write_image runs the Adam7 passes itself.
  for (int y = 0; y < photo.height; ++y)
    rows[y] = const_cast<png_bytep>(&photo.rgb[static_cast<size_t>(y) * photo.width * 3]);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteJpeg(FILE* out, const SamplePhoto& photo, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = photo.width;
  info.image_height = photo.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, and would overwrite the quality and progression if set
  // after them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&photo.rgb[static_cast<size_t>(info.next_scanline) * photo.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool WriteSamplePhoto(const std::string& path, const SamplePhoto& photo, SampleFormat format) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = format == SampleFormat::kPng || format == SampleFormat::kInterlacedPng
                ? WritePng(out, photo, format == SampleFormat::kInterlacedPng)
                : WriteJpeg(out, photo, format == SampleFormat::kProgressiveJpeg);
  // Closing comes first so it happens even when ok is false; a failed last flush also gives false.
  return std::fclose(out) == 0 && ok;
}
