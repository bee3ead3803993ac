// colour_error SOURCE.png|jpg RESULT.png
// How far a 1024 x 768 result (trakpic's --preview, or another tool's
// output) is from its source as an eye sees it: the source is area-averaged
// to 1024 x 768 exactly (in floating point), both are blurred with a Gaussian
// of 1.5 pixels (so a dither pattern counts as the colour it mixes to), and
// the root mean square difference over all pixels and channels is printed, in
// 8-bit levels. For comparing tools at equal quality in
// bench/compare_with_imagemagick.sh.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both pictures are held as doubles, so averaging and blurring never round to whole levels. The
// readers fill an Image, the source goes through AverageAxis once per axis to reach the result's
// size, and Blur then treats both alike before main takes the root mean square of their
// differences. Samples lie row by row from the top, three per pixel, so channel c of pixel (x, y)
// is at (y * width + x) * 3 + c, and every function here relies on that layout.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<double> rgb;
};

bool ReadPng(const std::string& path, Image* image) {
  png_image png;
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set between the two read calls, so that libpng converts greyscale or palette files to three
  // bytes a pixel and the buffer size below matches.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return false;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb.assign(bytes.begin(), bytes.end());
  return true;
}

bool ReadJpeg(const std::string& path, Image* image) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Must follow jpeg_read_header, which sets the defaults, and precede jpeg_start_decompress,
  // which fixes the output format.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image->width = static_cast<int>(info.output_width);
  image->height = static_cast<int>(info.output_height);
  image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
  std::vector<uint8_t> row(static_cast<size_t>(image->width) * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    size_t y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    std::copy(row.begin(), row.end(), image->rgb.begin() + static_cast<long>(y * row.size()));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return true;
}

bool ReadImage(const std::string& path, Image* image) {
  // Only a name ending in lower-case .jpg goes to the JPEG reader; every other name is read as
  // PNG.
  bool jpeg = path.size() > 4 && (path.compare(path.size() - 4, 4, ".jpg") == 0);
  return jpeg ? ReadJpeg(path, image) : ReadPng(path, image);
}

// Area average of one axis, in floating point.
Image AverageAxis(const Image& in, int outLength, bool across) {
  Image out;
  out.width = across ? outLength : in.width;
  out.height = across ? in.height : outLength;
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0.0);
  const int inLength = across ? in.width : in.height;
  const double ratio = static_cast<double>(inLength) / outLength;
  for (int o = 0; o < outLength; ++o) {
    // Output pixel o covers the source span from begin to end, and each source pixel weighs by its
    // overlap with it. From 1600 to 1024 the ratio is 1.5625, so pixel 1 spans 1.5625 to 3.125 and
    // takes source pixels 1, 2 and 3 with weights 0.28, 0.64 and 0.08, which add up to 1.
    double begin = o * ratio, end = (o + 1) * ratio;
    for (int s = static_cast<int>(begin); s < inLength && s < end; ++s) {
      double weight = (std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s))) / ratio;
      if (weight <= 0) continue;
      const int lines = across ? in.height : in.width;
      for (int l = 0; l < lines; ++l) {
        size_t from = across ? (static_cast<size_t>(l) * in.width + s) : (static_cast<size_t>(s) * in.width + l);
        size_t to = across ? (static_cast<size_t>(l) * out.width + o) : (static_cast<size_t>(o) * out.width + l);
        for (int c = 0; c < 3; ++c) out.rgb[to * 3 + c] += weight * in.rgb[from * 3 + c];
      }
    }
  }
  return out;
}

Image Blur(const Image& in) {
  constexpr int kRadius = 5;
  constexpr double kSigma = 1.5;
  double kernel[2 * kRadius + 1];
  double total = 0;
  for (int k = -kRadius; k <= kRadius; ++k) total += kernel[k + kRadius] = std::exp(-k * k / (2 * kSigma * kSigma));
  // Weights that sum to 1 leave an even area at its own level.
  for (double& k : kernel) k /= total;
  Image pass = in, out = in;
  // The Gaussian is separable: the first pass blurs along rows into pass, the second along columns
  // from pass into out.
  for (int direction = 0; direction < 2; ++direction) {
    const Image& from = direction == 0 ? in : pass;
    Image& to = direction == 0 ? pass : out;
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x)
        for (int c = 0; c < 3; ++c) {
          double sum = 0;
          for (int k = -kRadius; k <= kRadius; ++k) {
            // Beyond the border the edge pixel is repeated, so the weights still sum to 1 there.
            int sx = direction == 0 ? std::clamp(x + k, 0, in.width - 1) : x;
            int sy = direction == 1 ? std::clamp(y + k, 0, in.height - 1) : y;
            sum += kernel[k + kRadius] * from.rgb[(static_cast<size_t>(sy) * in.width + sx) * 3 + c];
          }
          to.rgb[(static_cast<size_t>(y) * in.width + x) * 3 + c] = sum;
        }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: colour_error SOURCE.png|jpg RESULT.png\n");
    return 2;
  }
  Image source, result;
  if (!ReadImage(argv[1], &source) || !ReadImage(argv[2], &result)) {
    std::fprintf(stderr, "colour_error: cannot read the pictures\n");
    return 1;
  }
  // Scaled to the result's own dimensions, so a and b below have equally many samples and can
  // share one index.
  Image reference = AverageAxis(AverageAxis(source, result.width, true), result.height, false);
  Image a = Blur(reference), b = Blur(result);
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += (a.rgb[i] - b.rgb[i]) * (a.rgb[i] - b.rgb[i]);
  std::printf("%.3f\n", std::sqrt(sum / a.rgb.size()));
  return 0;
}
