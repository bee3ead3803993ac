// Saving the screen as a PNG: an 8-bit paletted image whose pixel values are
// the screen's palette indices and whose palette is the 6-bit one expanded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // kPaletteBytes

constexpr const char* kShotVariable = "TRAK_SHOT";

bool SaveScreenPng(const std::string& path);

// Any picture of palette indices (row by row, width x height) with its
// palette (256 x red, green, blue, 8 bits each) as the bytes of such a PNG,
// compressed for speed with libdeflate. False when memory runs out.
bool EncodePalettedPng(const uint8_t* pixels, int width, int height, const uint8_t rgb8[kPaletteBytes],
                       std::vector<uint8_t>* bytes);
