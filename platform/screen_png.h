// Saving the screen as a PNG: an 8-bit paletted image whose pixel values are
// the screen's palette indices and whose palette is the 6-bit one expanded.
#pragma once

#include <string>

constexpr const char* kShotVariable = "TRAK_SHOT";

bool SaveScreenPng(const std::string& path);
