// A picture of the screen's own size needs no resampling: its rows go to the
// dithering as they are decoded, without the scaling's sums. What it makes
// must be, byte for byte, what the scaling makes of the same picture with
// every pixel made a 2 x 2 square (2048 x 1536), whose box average of four
// equal pixels is that pixel exactly. Each way a decoder hands pixels over
// is tried: RGB, RGB with alpha (composited over black), grey, grey with
// alpha, a palette, 16 bits, and the JPEG decoder's colour, grey and CMYK.
// A JPEG's pixels are decoded here and written doubled as a PNG; its CMYK as
// RGBA, as the black ink scales the colour just as alpha does.
#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

// Smooth colour with grain in every channel, so every value matters to the
// dithering; a fourth channel (alpha, or the black ink) runs through all its
// values, 0 and 255 among them. One channel: grey; two: grey and alpha.
TestPicture GrainyPicture(int channels) {
  TestPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.channels = channels;
  picture.samples.resize(kScreenBytes * channels);
  uint32_t noise = 99;
  auto grain = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<int>(noise >> 28) - 8;
  };
  auto level = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t rgb[3] = {level(x / 4 + grain()), level(y / 3 + grain()), level((x + 2 * y) % 256 + grain())};
      std::vector<uint8_t> sample;
      if (channels <= 2) sample.push_back(rgb[0]);
      if (channels >= 3) sample.assign(rgb, rgb + 3);
      if (channels % 2 == 0) sample.push_back(level((x * 3 + y * 5) % 300 - 20));
      SetPixel(&picture, x, y, sample);
    }
  return picture;
}

// 256 colours at most: eight levels of red and green, four of blue.
TestPicture FewColourPicture() {
  TestPicture picture = GrainyPicture(3);
  for (size_t i = 0; i < picture.samples.size(); i += 3) {
    picture.samples[i] = static_cast<uint8_t>(picture.samples[i] / 32 * 36);
    picture.samples[i + 1] = static_cast<uint8_t>(picture.samples[i + 1] / 32 * 36);
    picture.samples[i + 2] = static_cast<uint8_t>(picture.samples[i + 2] / 64 * 85);
  }
  return picture;
}

TestPicture Doubled(const TestPicture& picture) {
  TestPicture doubled = picture;
  doubled.width = picture.width * 2;
  doubled.height = picture.height * 2;
  doubled.samples.resize(picture.samples.size() * 4);
  const int channels = picture.channels;
  for (int y = 0; y < doubled.height; ++y)
    for (int x = 0; x < doubled.width; ++x)
      for (int c = 0; c < channels; ++c)
        doubled.samples[(static_cast<size_t>(y) * doubled.width + x) * channels + c] =
            picture.samples[(static_cast<size_t>(y / 2) * picture.width + x / 2) * channels + c];
  return doubled;
}

// The pixels libjpeg decodes from a file, as trakpic asks for them: RGB, or
// the four stored values of CMYK.
TestPicture DecodedJpeg(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  TestPicture picture;
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.channels = info.output_components;
  picture.samples.resize(static_cast<size_t>(picture.width) * picture.height * picture.channels);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &picture.samples[static_cast<size_t>(info.output_scanline) * picture.width * picture.channels];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return picture;
}

enum class Format { kPng, kPng16, kPaletted, kJpeg, kCmykJpeg };

struct StraightCase {
  const char* name;
  Format format;
  int channels;  // of the picture written
};

const StraightCase kStraightCases[] = {
    {"rgb_png", Format::kPng, 3},
    {"rgba_png", Format::kPng, 4},
    {"grey_png", Format::kPng, 1},
    {"grey_alpha_png", Format::kPng, 2},
    {"paletted_png", Format::kPaletted, 3},
    {"sixteen_bit_png", Format::kPng16, 3},
    {"colour_jpeg", Format::kJpeg, 3},
    {"grey_jpeg", Format::kJpeg, 1},
    {"cmyk_jpeg", Format::kCmykJpeg, 4},
};

void PrintTo(const StraightCase& c, std::ostream* out) { *out << c.name; }

class StraightRowsTest : public PictureMakerTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(StraightRowsTest, ScreenSizedPictureComesOutAsItsDoubleScaledDown) {
  const StraightCase& c = GetParam();
  const TestPicture picture = c.format == Format::kPaletted ? FewColourPicture() : GrainyPicture(c.channels);
  TestPicture decoded = picture;
  std::string name = "screen.png";
  switch (c.format) {
    case Format::kPng: WritePng(In(name), picture, PngKind::kDirect8); break;
    case Format::kPng16: WritePng(In(name), picture, PngKind::kDirect16); break;
    case Format::kPaletted: WritePng(In(name), picture, PngKind::kPaletted); break;
    case Format::kJpeg:
    case Format::kCmykJpeg:
      name = "screen.jpg";
      WriteJpeg(In(name), picture, 90, c.format == Format::kCmykJpeg);
      decoded = DecodedJpeg(In(name));
      break;
  }
  WritePng(In("double.png"), Doubled(decoded), PngKind::kDirect8);
  RunResult screenRun, doubleRun;
  const Screen screen = Make(name, "SCREEN.EXE", &screenRun);
  const Screen doubled = Make("double.png", "DOUBLE.EXE", &doubleRun);
  EXPECT_NE(screenRun.out.find("(1024 x 768, shown 1024 x 768 at 0, 0)"), std::string::npos) << screenRun.out;
  EXPECT_NE(doubleRun.out.find("(2048 x 1536, shown 1024 x 768 at 0, 0)"), std::string::npos) << doubleRun.out;
  ASSERT_EQ(screen.size(), kScreenBytes);
  ASSERT_EQ(doubled.size(), kScreenBytes);
  size_t differing = 0;
  for (size_t i = 0; i < kScreenBytes; ++i) differing += screen[i] != doubled[i];
  EXPECT_EQ(differing, 0u);
  // The picture is not flat: the comparison has colours to tell apart.
  EXPECT_GT(std::set<uint8_t>(screen.begin(), screen.end()).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StraightRowsTest, ::testing::ValuesIn(kStraightCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
