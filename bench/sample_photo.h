// A picture like a photograph for the picture maker's measurements: smooth
// sky-to-ground gradients, hills, fine grain and hard edges, so the nearest
// search meets many colours and the file compresses like a photo. Written as
// PNG or JPEG by the benchmark and by make_sample_photo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SamplePhoto {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, row by row
};

SamplePhoto MakeSamplePhoto(int width, int height);

enum class SampleFormat { kPng, kInterlacedPng, kJpeg, kProgressiveJpeg };
// False if the file cannot be written.
bool WriteSamplePhoto(const std::string& path, const SamplePhoto& photo, SampleFormat format);
