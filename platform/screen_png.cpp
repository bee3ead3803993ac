// The screen as an 8-bit paletted PNG: the pixel values are the palette
// indices, the palette the 6-bit one expanded as the window shows it.
#include "platform/screen_png.h"

#include <png.h>

#include "platform/screen.h"

namespace {

png_image PalettedImage(int width, int height, bool fast) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  if (fast) image.flags = PNG_IMAGE_FLAG_FAST;
  return image;
}

}  // namespace

bool SaveScreenPng(const std::string& path) {
  if (!ScreenIsOpen()) return false;
  uint8_t colourMap[kPaletteBytes];
  ExpandPalette(PaletteEntries(), colourMap);
  png_image image = PalettedImage(kScreenWidth, kScreenHeight, false);
  int written = png_image_write_to_file(&image, path.c_str(), 0, ScreenPixels(), kScreenWidth, colourMap);
  png_image_free(&image);
  return written != 0;
}

bool EncodePalettedPng(const uint8_t* pixels, int width, int height, const uint8_t rgb8[kPaletteBytes],
                       std::vector<uint8_t>* bytes) {
  // Room for the pixels stored as they are, which compressing never
  // outgrows by much; should it, libpng says how much it needs.
  png_alloc_size_t size = static_cast<png_alloc_size_t>(width + 1) * height * 101 / 100 + 65536;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    png_image image = PalettedImage(width, height, true);
    bytes->resize(size);
    ok = png_image_write_to_memory(&image, bytes->data(), &size, 0, pixels, width, rgb8) != 0;
    png_image_free(&image);
  }
  bytes->resize(ok ? size : 0);
  return ok;
}
