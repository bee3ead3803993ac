#include "tests/harness/png_shot.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace {

struct File {
  std::FILE* file = nullptr;
  ~File() {
    if (file != nullptr) std::fclose(file);
  }
};

struct PngReader {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng reports an error by a longjmp back to the last setjmp. Each call
// that can fail stands in a function of its own that holds no C++ object and
// changes no variable after its setjmp, so the jump skips no destructor and
// finds every value as it was.
bool ReadInfo(png_structp png, png_infop info, std::FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool ReadScreenShot(const std::string& path, ScreenShot* shot, std::string* whyOut) {
  std::string ignored;
  std::string* const why = whyOut != nullptr ? whyOut : &ignored;
  File in{std::fopen(path.c_str(), "rb")};
  if (in.file == nullptr) {
    *why = "no file " + path;
    return false;
  }
  PngReader reader;
  if (reader.info == nullptr || !ReadInfo(reader.png, reader.info, in.file)) {
    *why = "not a readable PNG: " + path;
    return false;
  }
  png_structp png = reader.png;
  png_infop info = reader.info;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    *why = "not an 8-bit paletted PNG: " + path;
    return false;
  }
  shot->width = static_cast<int>(png_get_image_width(png, info));
  shot->height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  shot->palette.assign(768, 0);
  for (int i = 0; i < count && i < 256; ++i) {
    shot->palette[3 * i] = colours[i].red;
    shot->palette[3 * i + 1] = colours[i].green;
    shot->palette[3 * i + 2] = colours[i].blue;
  }
  shot->indices.assign(static_cast<std::size_t>(shot->width) * shot->height, 0);
  std::vector<png_bytep> rows(shot->height);
  for (int y = 0; y < shot->height; ++y) rows[y] = shot->indices.data() + static_cast<std::size_t>(y) * shot->width;
  if (!ReadRows(png, rows.data())) {
    *why = "not a readable PNG: " + path;
    return false;
  }
  return true;
}
