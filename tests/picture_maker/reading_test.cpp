// Reading pictures: an interlaced PNG gives exactly what the same picture
// plain gives (its passes are scaled as they come), a large JPEG that the
// decoder shrinks on the way still shows its picture in its place, a JPEG of
// as many scans as are taken is made, and a picture read from a pipe gives
// what the file gives.
#include <cmath>

#include "tests/picture_maker/hostile_pictures.h"
#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

// Colour in both directions and some grain, so every pixel matters.
TestPicture BusyPicture(int width, int height) {
  TestPicture picture = UniformPicture(width, height, {0, 0, 0});
  uint32_t noise = 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      int grain = static_cast<int>(noise >> 28) - 8;
      SetPixel(&picture, x, y,
               {static_cast<uint8_t>(std::clamp(x * 255 / std::max(1, width - 1) + grain, 0, 255)),
                static_cast<uint8_t>(std::clamp(y * 255 / std::max(1, height - 1) - grain, 0, 255)),
                static_cast<uint8_t>((x * 7 + y * 13) % 256)});
    }
  return picture;
}

struct SizeCase {
  const char* name;
  int width, height;
};

const SizeCase kInterlacedSizes[] = {
    {"shrunk", 1500, 1000}, {"enlarged", 300, 200}, {"same_size", 1024, 768},
    {"tiny_with_empty_passes", 7, 5}, {"one_pixel", 1, 1}, {"one_column", 1, 900},
};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.name; }

class InterlacedTest : public PictureMakerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InterlacedTest, ComesOutExactlyAsThePlainPicture) {
  const SizeCase& size = GetParam();
  TestPicture picture = BusyPicture(size.width, size.height);
  WritePng(In("plain.png"), picture, PngKind::kDirect8);
  WritePng(In("interlaced.png"), picture, PngKind::kInterlaced);
  EXPECT_EQ(Make("interlaced.png", "I.EXE"), Make("plain.png", "P.EXE"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InterlacedTest, ::testing::ValuesIn(kInterlacedSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A JPEG at least twice its place on the screen both ways is decoded smaller
// by the JPEG decoder: its four quadrants are still their colours, and the
// seam between them is still in the middle of the screen.
class LargeJpegTest : public PictureMakerTest, public ::testing::WithParamInterface<SizeCase> {};

const SizeCase kLargeJpegs[] = {{"halved", 2100, 1575}, {"quartered", 4200, 3150}};

TEST_P(LargeJpegTest, ShowsItsQuadrantsInPlace) {
  const SizeCase& size = GetParam();
  const std::vector<std::array<uint8_t, 3>> kQuadrants = {{230, 40, 40}, {40, 200, 60}, {40, 60, 210}, {200, 200, 200}};
  TestPicture picture = UniformPicture(size.width, size.height, {0, 0, 0});
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      const auto& c = kQuadrants[(y >= size.height / 2) * 2 + (x >= size.width / 2)];
      SetPixel(&picture, x, y, {c[0], c[1], c[2]});
    }
  WriteJpeg(In("big.jpg"), picture, 95, false);
  Screen raw = Make("big.jpg", "B.EXE");
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int x0 = (quadrant % 2) * 512, y0 = (quadrant / 2) * 384;
    // Inside, and in strips just beside the seams.
    const std::array<int, 4> boxes[] = {{x0 + 24, y0 + 24, x0 + 488, y0 + 360},
                                        {quadrant % 2 ? 516 : 500, y0 + 24, quadrant % 2 ? 524 : 508, y0 + 360},
                                        {x0 + 24, quadrant / 2 ? 388 : 372, x0 + 488, quadrant / 2 ? 396 : 380}};
    for (const auto& box : boxes) {
      std::array<double, 3> mean = MeanColour(raw, box[0], box[1], box[2], box[3]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(mean[c], kQuadrants[quadrant][c], 8) << "quadrant " << quadrant << " box at " << box[0] << ","
                                                           << box[1] << " channel " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeJpegTest, ::testing::ValuesIn(kLargeJpegs),
                         [](const auto& info) { return std::string(info.param.name); });

// The scan limit refuses files beyond it, not at it.
TEST_F(PictureMakerTest, JpegOfAHundredScansIsMade) {
  TestPicture picture = BusyPicture(64, 48);
  WriteManyScanJpeg(In("hundred.jpg"), picture, 99);  // a DC scan and 99 AC scans
  WriteJpeg(In("plain.jpg"), picture, 90, false);
  Screen many = Make("hundred.jpg", "H.EXE");
  Screen plain = Make("plain.jpg", "P.EXE");
  // Both are the picture (the progressive one lacks its finest coefficients).
  EXPECT_NEAR(MeanColour(many, 0, 0, kWidth, kHeight)[0], MeanColour(plain, 0, 0, kWidth, kHeight)[0], 4);
}

struct PipeCase {
  const char* name;
  bool jpeg;
};

const PipeCase kPipes[] = {{"png", false}, {"jpeg", true}};

void PrintTo(const PipeCase& pipe, std::ostream* out) { *out << pipe.name; }

class PipeTest : public PictureMakerTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeTest, PictureThroughAPipeGivesWhatTheFileGives) {
  const std::string file = GetParam().jpeg ? "p.jpg" : "p.png";
  if (GetParam().jpeg)
    WriteJpeg(In(file), BusyPicture(640, 480), 90, false);
  else
    WritePng(In(file), BusyPicture(640, 480), PngKind::kDirect8);
  Screen fromFile = Make(file, "F.EXE");
  RunResult run = RunCommand({"/bin/sh", "-c", "cat \"$1\" | \"$0\" /dev/stdin S.EXE --palette \"$2\" --raw S.RAW",
                              TrakpicPath(), file, PalettePath()},
                             folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(In("S.RAW")), fromFile);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PipeTest, ::testing::ValuesIn(kPipes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
