// trakpic refuses what it cannot make a program from: one line on standard
// error that says why, a non-zero exit status, and nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/picture_maker/fixtures.h"

namespace {

enum class Fixture {
  kNothing,
  kUnreadablePicture,   // good.png with mode 000
  kPictureIsAFolder,    // folder.png/
  kTextFile,            // notes.png holding text
  kEmptyFile,           // empty.png
  kTruncatedPng,        // cut.png: the first half of good.png
  kDamagedPng,          // crc.png: good.png with a byte of its pixel data changed
  kTruncatedJpeg,       // cut.jpg: the first half of good.jpg
  kReadOnlyFolder,      // out/ with mode 555
  kShortPalette,        // short.pal: 767 bytes
  kLongPalette,         // long.pal: 769 bytes
  kPaletteAbove63,      // wide.pal: 768 bytes, one of them 64
};

struct BadCase {
  const char* name;
  Fixture setup;
  std::vector<std::string> arguments;  // after "trakpic"
  int exitCode;
  const char* message;                 // part of the first line on standard error
  bool asNobody = false;               // for permissions, which root would pass
};

const BadCase kBadCases[] = {
    {"missing_picture", Fixture::kNothing, {"nothere.png", "X.EXE"}, 1, "cannot read nothere.png: No such file or directory"},
    {"unreadable_picture", Fixture::kUnreadablePicture, {"good.png", "X.EXE"}, 1, "cannot read good.png: Permission denied", true},
    {"picture_is_a_folder", Fixture::kPictureIsAFolder, {"folder.png", "X.EXE"}, 1, "cannot read folder.png: Is a directory"},
    {"text_file", Fixture::kTextFile, {"notes.png", "X.EXE"}, 1, "notes.png is not a PNG or JPEG picture"},
    {"empty_file", Fixture::kEmptyFile, {"empty.png", "X.EXE"}, 1, "empty.png is not a PNG or JPEG picture"},
    {"truncated_png", Fixture::kTruncatedPng, {"cut.png", "X.EXE"}, 1, "cut.png is damaged"},
    {"damaged_png", Fixture::kDamagedPng, {"crc.png", "X.EXE"}, 1, "crc.png is damaged"},
    {"truncated_jpeg", Fixture::kTruncatedJpeg, {"cut.jpg", "X.EXE"}, 1, "cut.jpg is damaged"},
    {"read_only_output_folder", Fixture::kReadOnlyFolder, {"good.png", "out/X.EXE"}, 1, "cannot write out/X.EXE: Permission denied", true},
    {"missing_output_folder", Fixture::kNothing, {"good.png", "none/X.EXE"}, 1, "cannot write none/X.EXE: No such file or directory"},
    {"output_is_a_folder", Fixture::kPictureIsAFolder, {"good.png", "folder.png"}, 1, "cannot write folder.png: Is a directory"},
    {"unwritable_raw_output", Fixture::kNothing, {"good.png", "X.EXE", "--raw", "none/X.RAW"}, 1, "cannot write none/X.RAW"},
    {"missing_palette", Fixture::kNothing, {"good.png", "X.EXE", "--palette", "none.pal"}, 1, "cannot read palette none.pal: No such file or directory"},
    {"short_palette", Fixture::kShortPalette, {"good.png", "X.EXE", "--palette", "short.pal"}, 1, "bad palette file short.pal: it must be exactly 768 bytes"},
    {"long_palette", Fixture::kLongPalette, {"good.png", "X.EXE", "--palette", "long.pal"}, 1, "bad palette file long.pal: it must be exactly 768 bytes"},
    {"palette_above_63", Fixture::kPaletteAbove63, {"good.png", "X.EXE", "--palette", "wide.pal"}, 1, "bad palette file wide.pal: entry 100 has a value above 63"},
    {"no_arguments", Fixture::kNothing, {}, 2, "a picture and a program name are needed"},
    {"one_argument", Fixture::kNothing, {"good.png"}, 2, "a picture and a program name are needed"},
    {"three_names", Fixture::kNothing, {"good.png", "X.EXE", "Y.EXE"}, 2, "too many file names"},
    {"unknown_option", Fixture::kNothing, {"good.png", "X.EXE", "--fast"}, 2, "unknown option --fast"},
    {"option_without_value", Fixture::kNothing, {"good.png", "X.EXE", "--palette"}, 2, "--palette needs a file name"},
};

void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.name; }

class BadInputTest : public ::testing::TestWithParam<BadCase> {
 protected:
  void SetUp() override { OpenToOthers(folder_); }
  std::string In(const std::string& name) const { return (folder_.path / name).string(); }

  void Prepare(Fixture setup) {
    TestPicture picture = UniformPicture(64, 48, {200, 120, 40});
    for (int x = 0; x < 64; ++x) SetPixel(&picture, x, x % 48, {10, 20, 250});
    WritePng(In("good.png"), picture, PngKind::kDirect8);
    WriteJpeg(In("good.jpg"), picture, 90, false);
    std::vector<uint8_t> png = ReadBytes(In("good.png"));
    std::vector<uint8_t> jpeg = ReadBytes(In("good.jpg"));
    std::vector<uint8_t> palette = ReadBytes(PalettePath());
    switch (setup) {
      case Fixture::kNothing: break;
      case Fixture::kUnreadablePicture: chmod(In("good.png").c_str(), 0); break;
      case Fixture::kPictureIsAFolder: mkdir(In("folder.png").c_str(), 0755); break;
      case Fixture::kTextFile: WriteBytes(In("notes.png"), {'h', 'e', 'l', 'l', 'o', '\n'}); break;
      case Fixture::kEmptyFile: WriteBytes(In("empty.png"), {}); break;
      case Fixture::kTruncatedPng: WriteBytes(In("cut.png"), {png.begin(), png.begin() + png.size() / 2}); break;
      case Fixture::kDamagedPng: {
        // The first byte after the IDAT chunk's type: its checksum no longer holds.
        auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::begin("IDAT") + 4);
        idat[4] ^= 0x55;
        WriteBytes(In("crc.png"), png);
        break;
      }
      case Fixture::kTruncatedJpeg: WriteBytes(In("cut.jpg"), {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}); break;
      case Fixture::kReadOnlyFolder: mkdir(In("out").c_str(), 0555); break;
      case Fixture::kShortPalette: WriteBytes(In("short.pal"), {palette.begin(), palette.end() - 1}); break;
      case Fixture::kLongPalette:
        palette.push_back(0);
        WriteBytes(In("long.pal"), palette);
        break;
      case Fixture::kPaletteAbove63:
        palette[301] = 64;
        WriteBytes(In("wide.pal"), palette);
        break;
    }
  }

  TempFolder folder_;
};

TEST_P(BadInputTest, RefusesWithOneLineAndLeavesNoFile) {
  const BadCase& bad = GetParam();
  if (bad.asNobody && !CanRunAsNobody()) GTEST_SKIP() << "cannot drop root here to test permissions";
  Prepare(bad.setup);
  std::vector<std::string> before = FolderEntries(folder_.path);
  std::vector<std::string> command = {TrakpicPath()};
  command.insert(command.end(), bad.arguments.begin(), bad.arguments.end());
  // The default palette is found beside the tool, so the cases without
  // --palette do not depend on one in the folder.
  RunResult run = RunCommand(command, folder_.path, {}, bad.asNobody);

  EXPECT_EQ(run.exitCode, bad.exitCode) << run.err;
  EXPECT_EQ(run.out, "");
  std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_EQ(firstLine.rfind("trakpic: ", 0), 0u) << run.err;
  EXPECT_NE(firstLine.find(bad.message), std::string::npos) << run.err;
  size_t lines = std::count(run.err.begin(), run.err.end(), '\n');
  EXPECT_EQ(lines, bad.exitCode == 2 ? 2u : 1u) << run.err;  // wrong usage adds the usage line
  if (bad.exitCode == 2) {
    EXPECT_NE(run.err.find("usage: trakpic PICTURE"), std::string::npos);
  }
  EXPECT_EQ(FolderEntries(folder_.path), before);
  if (FileExists(In("out"))) {
    EXPECT_TRUE(FolderEntries(In("out")).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
