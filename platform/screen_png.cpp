// The screen as an 8-bit paletted PNG: the pixel values are the palette
// indices, the palette the 6-bit one expanded as the window shows it.
#include "platform/screen_png.h"

#include <png.h>

#include "platform/screen.h"

bool SaveScreenPng(const std::string& path) {
  if (!ScreenIsOpen()) return false;
  uint8_t colourMap[768];
  ExpandPalette(PaletteEntries(), colourMap);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  int written = png_image_write_to_file(&image, path.c_str(), 0, ScreenPixels(), kScreenWidth, colourMap);
  png_image_free(&image);
  return written != 0;
}
