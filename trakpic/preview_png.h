// The screen picture as an 8-bit paletted PNG (pixel values = palette
// indices, palette = the expanded DAC colours), to look at the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trakpic/picture.h"

// The PNG file's bytes; empty if libpng failed.
std::vector<uint8_t> EncodePreviewPng(const ScreenPicture& screen, const Palette& palette);
