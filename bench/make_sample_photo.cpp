// make_sample_photo WIDTH HEIGHT OUT.png|OUT.jpg [--interlaced|--progressive]
// Writes the benchmark's sample photo, for measuring trakpic from the
// command line (bench/compare_with_imagemagick.sh).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/sample_photo.h"

// Turns the arguments into a size, a path and a format, then makes the picture in memory and
// writes it. Exits with 2 for a wrong argument count, 1 for a bad size or failed write.
int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: make_sample_photo WIDTH HEIGHT OUT.png|OUT.jpg [--interlaced|--progressive]\n");
    return 2;
  }
  int width = std::atoi(argv[1]);
  int height = std::atoi(argv[2]);
  std::string path = argv[3];
  std::string option = argc == 5 ? argv[4] : "";
  // Only a lower-case .jpg ending picks JPEG; PHOTO.JPG or photo.jpeg gets a PNG.
  bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  SampleFormat format = jpeg ? (option == "--progressive" ? SampleFormat::kProgressiveJpeg : SampleFormat::kJpeg)
                             : (option == "--interlaced" ? SampleFormat::kInterlacedPng : SampleFormat::kPng);
  if (width <= 0 || height <= 0 || !WriteSamplePhoto(path, MakeSamplePhoto(width, height), format)) {
    std::fprintf(stderr, "make_sample_photo: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
