// Pictures made to cost a decoder dear, built by code: a PNG whose header
// declares far more pixels than its few bytes hold, a JPEG with many scans,
// and a JPEG whose header declares a size its data does not have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/picture_maker/fixtures.h"

// A valid PNG signature and header (8-bit RGBA, width x height), one IDAT
// chunk holding a few compressed bytes, and the end chunk: under 70 bytes.
std::vector<uint8_t> LyingPng(int width, int height);

// A progressive JPEG of an RGB picture with a DC scan and then acScans scans
// of one AC coefficient of one component each (at most 3 x 63).
void WriteManyScanJpeg(const std::string& path, const TestPicture& picture, int acScans);

// The bytes of a JPEG with the size in its frame header replaced.
std::vector<uint8_t> WithDeclaredJpegSize(std::vector<uint8_t> jpeg, int width, int height);
