// Makes a desktop icon from a program's icon file: a square RGBA PNG of SIZE
// pixels showing the 60 x 40 icon as the program draws it (code 0 in the
// palette's colour 0, code 2 in its colour 179, any other code in colour
// 255; support/shared/icon.h), enlarged by the largest whole factor that
// fits and centred on a transparent square.
//
//   desktop_icon ICON.DAT PALETTE.PAL SIZE OUT.png
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/shared/icon.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "desktop_icon: " << message << "\n";
  return 1;
}

std::string ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: desktop_icon ICON.DAT PALETTE.PAL SIZE OUT.png");
  const std::string codes = ReadWholeFile(argv[1]);
  if (codes.size() < static_cast<size_t>(kIconColumns * kIconRows)) return Fail(std::string(argv[1]) + ": too short");
  const std::string palette = ReadWholeFile(argv[2]);
  if (palette.size() != static_cast<size_t>(kPaletteBytes)) return Fail(std::string(argv[2]) + ": not a palette");
  const int size = std::atoi(argv[3]);
  const int factor = size / kIconColumns;
  if (factor < 1) return Fail("the icon needs at least 60 pixels");

  // Transparent everywhere but the enlarged icon.
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
  const int left = (size - kIconColumns * factor) / 2;
  const int top = (size - kIconRows * factor) / 2;
  for (int y = 0; y < kIconRows * factor; ++y)
    for (int x = 0; x < kIconColumns * factor; ++x) {
      const int column = x / factor, row = y / factor;
      const int colour = IconColourOfCode(static_cast<uint8_t>(codes[kIconRows * column + row]));
      uint8_t* pixel = &pixels[(static_cast<size_t>(top + y) * size + left + x) * 4];
      for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = ExpandDacLevel(static_cast<uint8_t>(palette[colour * 3 + channel]));
      pixel[3] = 255;
    }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[4], 0, pixels.data(), 0, nullptr))
    return Fail(std::string("cannot write ") + argv[4] + ": " + image.message);
  return 0;
}
