// trakpic run as a user runs it: pictures made by code in a temporary folder,
// the background program it writes, and what that program paints when a
// shell runs it the way the editor and the player do.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "tests/picture_maker/picture_maker_fixture.h"

namespace {

// --- the program file, for every kind of input picture -------------------------

struct FormatCase {
  const char* name;
  const char* file;
  int channels;      // of the fixture
  bool jpeg;
  PngKind png;
  bool cmyk;
  double tolerance;  // of the quadrant colours, in levels
};

const FormatCase kFormats[] = {
    {"png_rgb", "q.png", 3, false, PngKind::kDirect8, false, 3},
    {"png_rgb16", "q.png", 3, false, PngKind::kDirect16, false, 3},
    {"png_rgba", "q.png", 4, false, PngKind::kDirect8, false, 3},
    {"png_grey16", "q.png", 1, false, PngKind::kDirect16, false, 3},
    {"png_grey_alpha", "q.png", 2, false, PngKind::kDirect8, false, 3},
    {"png_paletted", "q.png", 3, false, PngKind::kPaletted, false, 3},
    {"png_interlaced", "q.png", 3, false, PngKind::kInterlaced, false, 3},
    {"jpeg_rgb", "q.jpg", 3, true, PngKind::kDirect8, false, 8},
    {"jpeg_grey", "q.jpg", 1, true, PngKind::kDirect8, false, 8},
    {"jpeg_cmyk", "q.jpg", 3, true, PngKind::kDirect8, true, 8},
    {"jpeg_named_png", "q.png", 3, true, PngKind::kDirect8, false, 8},  // kind told by content
};

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

class ProgramFileTest : public PictureMakerTest, public ::testing::WithParamInterface<FormatCase> {};

// A 64 x 48 picture of four flat quadrants; with alpha, the lower right one
// is white at half opacity, which over black is mid grey.
TestPicture QuadrantPicture(int channels) {
  const std::vector<std::vector<uint8_t>> kRgb = {{230, 40, 40}, {40, 200, 60}, {40, 60, 210}, {128, 128, 128}};
  const std::vector<std::vector<uint8_t>> kGrey = {{30}, {90}, {160}, {220}};
  TestPicture picture;
  picture.width = 64;
  picture.height = 48;
  picture.channels = channels;
  picture.samples.resize(64 * 48 * channels);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      int quadrant = (y >= 24) * 2 + (x >= 32);
      std::vector<uint8_t> sample = channels >= 3 ? kRgb[quadrant] : kGrey[quadrant];
      if (channels == 4) sample.push_back(255);
      if (channels == 2) sample.push_back(255);
      if (quadrant == 3 && channels == 4) sample = {255, 255, 255, 128};
      if (quadrant == 3 && channels == 2) sample = {255, 128};
      SetPixel(&picture, x, y, sample);
    }
  return picture;
}

std::array<double, 3> ExpectedQuadrant(int channels, int quadrant) {
  const double kRgb[4][3] = {{230, 40, 40}, {40, 200, 60}, {40, 60, 210}, {128, 128, 128}};
  const double kGrey[4] = {30, 90, 160, 220};
  if (channels >= 3) return {kRgb[quadrant][0], kRgb[quadrant][1], kRgb[quadrant][2]};
  double grey = channels == 2 && quadrant == 3 ? 128 : kGrey[quadrant];
  return {grey, grey, grey};
}

TEST_P(ProgramFileTest, IsAShellScriptMarkedWith255AndFollowedByThePicture) {
  const FormatCase& format = GetParam();
  TestPicture picture = QuadrantPicture(format.channels);
  if (format.jpeg)
    WriteJpeg(In(format.file), picture, 95, format.cmyk);
  else
    WritePng(In(format.file), picture, format.png);
  RunResult run;
  Screen raw = Make(format.file, "Q.EXE", &run);
  EXPECT_NE(run.out.find("Q.EXE"), std::string::npos) << run.out;

  std::vector<uint8_t> program = ReadBytes(In("Q.EXE"));
  ASSERT_EQ(program.size(), kScriptBytes + kScreenBytes);
  EXPECT_EQ(program[0], '#');
  EXPECT_EQ(program[1], ' ');
  EXPECT_EQ(program[2], 255);
  EXPECT_EQ(program[kScriptBytes - 1], '\n');
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), program.begin() + kScriptBytes));

  // Each quadrant shows its colour (away from the seams, where scaling mixes).
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    int x0 = (quadrant % 2) * 512, y0 = (quadrant / 2) * 384;
    std::array<double, 3> mean = MeanColour(raw, x0 + 24, y0 + 24, x0 + 488, y0 + 360);
    std::array<double, 3> expected = ExpectedQuadrant(format.channels, quadrant);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(mean[c], expected[c], format.tolerance) << "quadrant " << quadrant << " channel " << c;
  }
  // Nothing else is left in the folder.
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{"Q.EXE", "Q.EXE.RAW", format.file}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ProgramFileTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// --- running the program ---------------------------------------------------------

struct RunCase {
  const char* name;
  std::vector<std::string> command;  // run in the folder
};

const RunCase kRuns[] = {
    {"sh", {"/bin/sh", "-c", "./P.EXE /N"}},
    {"bash", {"/bin/bash", "-c", "./P.EXE /N"}},
    {"sh_name_as_argument", {"/bin/sh", "-c", "./\"$0\" /N", "P.EXE"}},
    {"bash_name_as_argument", {"/bin/bash", "-c", "./\"$0\" /N", "P.EXE"}},
    {"sh_reads_the_file", {"/bin/sh", "P.EXE", "/N"}},
};

struct PaintCase {
  RunCase run;
  bool jpeg;
  size_t screenBytes;  // the screen file may be longer than the screen
};

std::vector<PaintCase> PaintCases() {
  std::vector<PaintCase> cases;
  for (const RunCase& run : kRuns)
    for (bool jpeg : {false, true})
      for (size_t bytes : {kScreenBytes, kScreenBytes + 5000}) cases.push_back({run, jpeg, bytes});
  return cases;
}

void PrintTo(const PaintCase& paint, std::ostream* out) {
  *out << paint.run.name << (paint.jpeg ? " jpeg " : " png ") << paint.screenBytes << " bytes";
}

class PaintTest : public PictureMakerTest, public ::testing::WithParamInterface<PaintCase> {};

// A small picture with colour in both directions, so every row differs.
TestPicture ColourfulPicture() {
  TestPicture picture = UniformPicture(40, 30, {0, 0, 0});
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      SetPixel(&picture, x, y, {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), static_cast<uint8_t>(255 - x * 3)});
  return picture;
}

TEST_P(PaintTest, PaintsExactlyThePictureOntoTheScreenFileInPlace) {
  const PaintCase& paint = GetParam();
  const std::string picture = paint.jpeg ? "p.jpg" : "p.png";
  if (paint.jpeg)
    WriteJpeg(In(picture), ColourfulPicture(), 90, false);
  else
    WritePng(In(picture), ColourfulPicture(), PngKind::kDirect8);
  Screen raw = Make(picture, "P.EXE");

  // The screen file as the programs hold it: filled, and mapped shared.
  const std::string screenPath = In("screen");
  WriteBytes(screenPath, std::vector<uint8_t>(paint.screenBytes, 0x5a));
  int fd = open(screenPath.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = mmap(nullptr, paint.screenBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  const uint8_t* pixels = static_cast<const uint8_t*>(mapped);

  RunResult run = RunCommand(paint.run.command, folder_.path, {"TRAK_SCREEN=" + screenPath});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The file keeps its size (a shorter one would fault the mapping's tail).
  struct stat status;
  ASSERT_EQ(stat(screenPath.c_str(), &status), 0);
  ASSERT_EQ(static_cast<size_t>(status.st_size), paint.screenBytes);
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), pixels)) << "the mapped screen differs from the picture";
  for (size_t i = kScreenBytes; i < paint.screenBytes; ++i) ASSERT_EQ(pixels[i], 0x5a) << "byte " << i;
  munmap(mapped, paint.screenBytes);
}

INSTANTIATE_TEST_SUITE_P(Shells, PaintTest, ::testing::ValuesIn(PaintCases()), [](const auto& info) {
  return std::string(info.param.run.name) + (info.param.jpeg ? "_jpeg" : "_png") +
         (info.param.screenBytes > kScreenBytes ? "_longer_screen_file" : "");
});

// Run without a screen to paint, the program says so, fails, and makes no
// file: not a screen file where TRAK_SCREEN points, nor anything else.
struct NoScreenCase {
  const char* name;
  const char* screen;   // TRAK_SCREEN, in the folder; nullptr = not set
  const char* message;  // standard error
};

const NoScreenCase kNoScreens[] = {
    {"variable_not_set", nullptr, "P.EXE: TRAK_SCREEN is not set\n"},
    {"file_missing", "screen", "dd: failed to open 'FOLDER/screen': No such file or directory\n"},
    {"folder_missing", "gone/screen", "dd: failed to open 'FOLDER/gone/screen': No such file or directory\n"},
};

void PrintTo(const NoScreenCase& none, std::ostream* out) { *out << none.name; }

class NoScreenTest : public PictureMakerTest, public ::testing::WithParamInterface<NoScreenCase> {};

TEST_P(NoScreenTest, ProgramSaysSoAndMakesNoFile) {
  const NoScreenCase& none = GetParam();
  WritePng(In("p.png"), ColourfulPicture(), PngKind::kDirect8);
  Make("p.png", "P.EXE");
  std::vector<std::string> command = {"/usr/bin/env", "-u", "TRAK_SCREEN"};
  if (none.screen != nullptr) command.push_back("TRAK_SCREEN=" + In(none.screen));
  command.insert(command.end(), {"/bin/sh", "-c", "./P.EXE /N"});
  RunResult run = RunCommand(command, folder_.path);
  EXPECT_NE(run.exitCode, 0);
  std::string expected = none.message;
  size_t folder = expected.find("FOLDER");
  if (folder != std::string::npos) expected.replace(folder, 6, folder_.path);
  EXPECT_EQ(run.err, expected);
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{"P.EXE", "P.EXE.RAW", "p.png"}));
}

INSTANTIATE_TEST_SUITE_P(NoScreen, NoScreenTest, ::testing::ValuesIn(kNoScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what the picture becomes ------------------------------------------------------

// Every palette entry as a 64 x 48 patch of a 1024 x 768 picture: nothing is
// scaled and every colour is exact, so every pixel must be that entry (or,
// for a colour the palette holds twice, an entry of the same colour).
TEST_F(PictureMakerTest, EveryPaletteColourMapsToItselfWithoutDitherNoise) {
  TestPicture picture = UniformPicture(kWidth, kHeight, {0, 0, 0});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::array<uint8_t, 3> colour = ColourOf((y / 48) * 16 + x / 64);
      SetPixel(&picture, x, y, {colour[0], colour[1], colour[2]});
    }
  WritePng(In("all.png"), picture, PngKind::kDirect8);
  Screen raw = Make("all.png", "ALL.EXE");
  std::vector<int> unique = UniqueColourIndices();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int index = (y / 48) * 16 + x / 64;
      int got = raw[static_cast<size_t>(y) * kWidth + x];
      if (std::find(unique.begin(), unique.end(), index) != unique.end())
        ASSERT_EQ(got, index) << "at " << x << "," << y;
      else
        ASSERT_EQ(palette_[got], palette_[index]) << "at " << x << "," << y;
    }
}

// A flat picture of a palette colour, enlarged by an odd factor, is that one
// entry on the whole screen (white, which the palette holds twice, is one
// of its two entries everywhere).
TEST_F(PictureMakerTest, UniformPictureOfAPaletteColourIsThatIndexEverywhere) {
  std::vector<int> unique = UniqueColourIndices();
  for (int index : {58, 83, 114, 157, 215, 224, 250, 255}) {
    WritePng(In("u.png"), UniformPicture(300, 225, ColourOf(index)), PngKind::kDirect8);
    Screen raw = Make("u.png", "U.EXE");
    EXPECT_EQ(std::count(raw.begin(), raw.end(), raw[0]), static_cast<long>(kScreenBytes)) << "index " << index;
    EXPECT_EQ(palette_[raw[0]], palette_[index]);
    if (std::find(unique.begin(), unique.end(), index) != unique.end()) {
      EXPECT_EQ(raw[0], index);
    }
  }
}

// A black picture never becomes colour 0: the editor takes colour 0 at
// (500, 100) for "no picture was painted".
TEST_F(PictureMakerTest, BlackComesOutAsABlackOtherThanIndexZero) {
  WritePng(In("black.png"), UniformPicture(320, 240, {0, 0, 0}), PngKind::kDirect8);
  Screen raw = Make("black.png", "B.EXE");
  EXPECT_EQ(std::count(raw.begin(), raw.end(), 0), 0);
  EXPECT_EQ(palette_[raw[100 * kWidth + 500]], (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(std::count(raw.begin(), raw.end(), raw[0]), static_cast<long>(kScreenBytes));
}

struct AspectCase {
  const char* name;
  int width, height;                 // of the picture
  int left, top, shownW, shownH;     // where it must appear
};

const AspectCase kAspects[] = {
    {"two_to_one", 400, 200, 0, 128, 1024, 512},
    {"one_to_two", 200, 400, 320, 0, 384, 768},
    {"wide_16_9", 1920, 1080, 0, 96, 1024, 576},
    {"four_to_three", 200, 150, 0, 0, 1024, 768},
};

void PrintTo(const AspectCase& aspect, std::ostream* out) { *out << aspect.name; }

class AspectTest : public PictureMakerTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(AspectTest, PictureIsFittedCentredWithBlackBars) {
  const AspectCase& aspect = GetParam();
  const int index = 250;  // light grey
  WritePng(In("a.png"), UniformPicture(aspect.width, aspect.height, ColourOf(index)), PngKind::kDirect8);
  Screen raw = Make("a.png", "A.EXE");
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int got = raw[static_cast<size_t>(y) * kWidth + x];
      bool inside = x >= aspect.left && x < aspect.left + aspect.shownW && y >= aspect.top && y < aspect.top + aspect.shownH;
      if (inside) {
        ASSERT_EQ(got, index) << "picture at " << x << "," << y;
      } else {
        ASSERT_EQ(palette_[got], (std::array<int, 3>{0, 0, 0})) << "bar at " << x << "," << y;
        ASSERT_NE(got, 0) << "bar at " << x << "," << y;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, AspectTest, ::testing::ValuesIn(kAspects),
                         [](const auto& info) { return std::string(info.param.name); });

// A smooth gradient keeps its colour in every small block: the dithering
// carries the error on instead of rounding each pixel to the nearest entry,
// which would leave bands with block errors of a whole palette step.
TEST_F(PictureMakerTest, GradientKeepsItsColourInEveryBlock) {
  TestPicture picture = UniformPicture(kWidth, kHeight, {0, 0, 0});
  auto source = [](int x, int y) {
    return std::array<double, 3>{20 + 215.0 * x / (kWidth - 1), 60 + 120.0 * y / (kHeight - 1), 200 - 150.0 * x / (kWidth - 1)};
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::array<double, 3> c = source(x, y);
      SetPixel(&picture, x, y, {static_cast<uint8_t>(std::lround(c[0])), static_cast<uint8_t>(std::lround(c[1])),
                                static_cast<uint8_t>(std::lround(c[2]))});
    }
  WritePng(In("g.png"), picture, PngKind::kDirect8);
  Screen raw = Make("g.png", "G.EXE");
  for (int by = 0; by < kHeight; by += 32)
    for (int bx = 0; bx < kWidth; bx += 32) {
      std::array<double, 3> mean = MeanColour(raw, bx, by, bx + 32, by + 32);
      std::array<double, 3> expected = source(bx + 15.5, by + 15.5);
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(mean[c], expected[c], 3.0) << "block " << bx << "," << by << " channel " << c;
    }
}

// Shrinking averages areas: a one-pixel black and white checkerboard halved
// is an even grey everywhere, not black, white or a moire.
TEST_F(PictureMakerTest, ShrinkingAveragesFineDetail) {
  TestPicture picture = UniformPicture(2048, 1536, {0, 0, 0});
  for (int y = 0; y < 1536; ++y)
    for (int x = 0; x < 2048; ++x)
      if ((x + y) % 2) SetPixel(&picture, x, y, {255, 255, 255});
  WritePng(In("c.png"), picture, PngKind::kDirect8);
  Screen raw = Make("c.png", "C.EXE");
  for (int by = 0; by < kHeight; by += 32)
    for (int bx = 0; bx < kWidth; bx += 32) {
      std::array<double, 3> mean = MeanColour(raw, bx, by, bx + 32, by + 32);
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(mean[c], 127.5, 3.0) << "block " << bx << "," << by;
    }
}

// Shrinking keeps sharp edges where they fall on screen pixel edges: two
// halves of palette colours stay the two entries, to the column.
TEST_F(PictureMakerTest, ShrinkingKeepsTwoHalvesApart) {
  TestPicture picture = UniformPicture(2048, 1536, ColourOf(224));
  for (int y = 0; y < 1536; ++y)
    for (int x = 1024; x < 2048; ++x) {
      std::array<uint8_t, 3> colour = ColourOf(157);
      SetPixel(&picture, x, y, {colour[0], colour[1], colour[2]});
    }
  WritePng(In("h.png"), picture, PngKind::kDirect8);
  Screen raw = Make("h.png", "H.EXE");
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(raw[static_cast<size_t>(y) * kWidth + x], x < 512 ? 224 : 157);
}

// Enlarging interpolates: eight grey columns become a ramp that rises from
// block to block, not eight flat steps.
TEST_F(PictureMakerTest, EnlargingInterpolatesSmoothly) {
  TestPicture picture = UniformPicture(8, 6, {0, 0, 0});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t grey = static_cast<uint8_t>(x * 255 / 7);
      SetPixel(&picture, x, y, {grey, grey, grey});
    }
  WritePng(In("e.png"), picture, PngKind::kDirect8);
  Screen raw = Make("e.png", "E.EXE");
  // Between the centres of the first and last source columns (x = 64 and 960).
  double before = -1;
  for (int bx = 64; bx + 16 <= 960; bx += 16) {
    double mean = MeanColour(raw, bx, 0, bx + 16, kHeight)[0];
    EXPECT_GT(mean, before + 1.0) << "block at " << bx;
    before = mean;
  }
}

// --- where the palette comes from, and replacing a program -----------------------

TEST_F(PictureMakerTest, PaletteDefaultsToTheOneBesideTheTool) {
  WritePng(In("p.png"), ColourfulPicture(), PngKind::kDirect8);
  Screen explicitPalette = Make("p.png", "P.EXE");
  RunResult run = RunCommand({TrakpicPath(), "p.png", "D.EXE", "--raw", "D.RAW"}, folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(In("D.RAW")), explicitPalette);
}

TEST_F(PictureMakerTest, FailedRunLeavesTheExistingProgramAsItWas) {
  WritePng(In("p.png"), ColourfulPicture(), PngKind::kDirect8);
  Make("p.png", "P.EXE");
  std::vector<uint8_t> before = ReadBytes(In("P.EXE"));
  std::vector<uint8_t> png = ReadBytes(In("p.png"));
  WriteBytes(In("broken.png"), std::vector<uint8_t>(png.begin(), png.begin() + 60));
  RunResult run = RunCommand({TrakpicPath(), "broken.png", "P.EXE", "--palette", PalettePath()}, folder_.path);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadBytes(In("P.EXE")), before);
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{"P.EXE", "P.EXE.RAW", "broken.png", "p.png"}));
}

TEST_F(PictureMakerTest, PreviewIsAPalettedPngOfTheSamePixels) {
  WritePng(In("p.png"), ColourfulPicture(), PngKind::kDirect8);
  Screen raw = Make("p.png", "P.EXE");
  RunResult run = RunCommand({TrakpicPath(), "p.png", "V.EXE", "--palette", PalettePath(), "--preview", "v.png"}, folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Decode with trakpic itself: the preview, made into a program, maps back
  // to the same indices, since every preview pixel is an exact entry colour.
  Screen again = Make("v.png", "V2.EXE");
  for (size_t i = 0; i < kScreenBytes; ++i) ASSERT_EQ(palette_[again[i]], palette_[raw[i]]) << "pixel " << i;
}

}  // namespace

namespace {

// Names the programs would not offer or a trip file could not keep are made
// all the same, with a note.
struct NameCase {
  const char* name;
  const char* program;
  const char* note;  // "" = none
};

const NameCase kNames[] = {
    {"plain", "HILLS.EXE", ""},
    {"lower_case", "hills.exe", ""},
    {"not_exe", "hills.bin", "trakpic: note: hills.bin does not end in .EXE, so the editor will not offer it\n"},
    {"longer_than_12", "MOUNTAINS1.EXE",
     "trakpic: note: MOUNTAINS1.EXE is longer than 12 characters, which a trip file cannot keep\n"},
};

void PrintTo(const NameCase& name, std::ostream* out) { *out << name.name; }

class NameTest : public PictureMakerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, MakesTheProgramAndNotesUnusableNames) {
  WritePng(In("p.png"), ColourfulPicture(), PngKind::kDirect8);
  RunResult run = RunCommand({TrakpicPath(), "p.png", GetParam().program, "--palette", PalettePath()}, folder_.path);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, GetParam().note);
  EXPECT_EQ(ReadBytes(In(GetParam().program)).size(), kScriptBytes + kScreenBytes);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
