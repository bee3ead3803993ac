// Reading a palette file (TRAKO.PAL): 768 bytes, 256 x red, green, blue with
// 6 significant bits each (0..63), in index order.
#pragma once

#include <string>

#include "trakpic/picture.h"

// Reads and checks the file, which must be a regular file (a FIFO or a device
// is refused, not waited on); on failure returns false with a one-line reason.
bool ReadPaletteFile(const std::string& path, Palette* palette, std::string* whyNot);
