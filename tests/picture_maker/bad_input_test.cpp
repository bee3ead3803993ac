// trakpic refuses what it cannot make a program from, or what it must not
// write over: one line on standard error that says why, a non-zero exit
// status, and every file of the folder as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/picture_maker/fixtures.h"
#include "tests/picture_maker/hostile_pictures.h"

namespace {

// AddressSanitizer maps terabytes of shadow memory: a program built with it
// cannot start under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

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
  kPaletteCopy,         // my.pal: the palette
  kFifoPalette,         // fifo.pal: a FIFO
  kHardLink,            // link.png: a second name of good.png
  kSymbolicLink,        // sym.png -> good.png
  kFifoOutput,          // X.EXE: a FIFO
  kLyingPng,            // lie.png: 68 bytes declaring 10950 x 10950 pixels
  kHugeJpeg,            // huge.jpg: a progressive JPEG whose header says 10000 x 10000
  kManyScans,           // scans.jpg: a progressive JPEG of 101 scans
};

struct BadCase {
  const char* name;
  Fixture setup;
  std::vector<std::string> arguments;  // after "trakpic"
  int exitCode;
  const char* message;                 // part of the first line on standard error
  bool asNobody = false;               // for permissions, which root would pass
  const char* limit = nullptr;         // a shell's ulimit command to run trakpic under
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
    {"palette_is_a_fifo", Fixture::kFifoPalette, {"good.png", "X.EXE", "--palette", "fifo.pal"}, 1, "cannot read palette fifo.pal: it is not a regular file"},
    {"palette_is_a_folder", Fixture::kPictureIsAFolder, {"good.png", "X.EXE", "--palette", "folder.png"}, 1, "cannot read palette folder.png: Is a directory"},
    {"palette_is_a_device", Fixture::kNothing, {"good.png", "X.EXE", "--palette", "/dev/zero"}, 1, "cannot read palette /dev/zero: it is not a regular file"},
    // Outputs that would overwrite an input, or each other, or that are no regular file.
    {"output_is_the_picture", Fixture::kNothing, {"good.png", "good.png"}, 1, "cannot write good.png: it is the same file as the picture good.png"},
    {"output_is_the_picture_spelled_otherwise", Fixture::kNothing, {"good.png", "./good.png"}, 1, "cannot write ./good.png: it is the same file as the picture good.png"},
    {"output_is_a_hard_link_of_the_picture", Fixture::kHardLink, {"good.png", "link.png"}, 1, "cannot write link.png: it is the same file as the picture good.png"},
    {"output_is_a_symbolic_link_to_the_picture", Fixture::kSymbolicLink, {"good.png", "sym.png"}, 1, "cannot write sym.png: it is the same file as the picture good.png"},
    {"raw_is_the_picture", Fixture::kNothing, {"good.png", "X.EXE", "--raw", "good.png"}, 1, "cannot write good.png: it is the same file as the picture good.png"},
    {"preview_is_the_picture", Fixture::kNothing, {"good.png", "X.EXE", "--preview", "../FOLDER/good.png"}, 1, "cannot write ../FOLDER/good.png: it is the same file as the picture good.png"},
    {"raw_is_the_program", Fixture::kNothing, {"good.png", "X.EXE", "--raw", "./X.EXE"}, 1, "cannot write ./X.EXE: --raw names the same file as the program"},
    {"preview_is_the_program", Fixture::kNothing, {"good.png", "X.EXE", "--preview", "X.EXE"}, 1, "cannot write X.EXE: --preview names the same file as the program"},
    {"preview_is_the_raw", Fixture::kNothing, {"good.png", "X.EXE", "--raw", "x.out", "--preview", "./x.out"}, 1, "cannot write ./x.out: --preview names the same file as --raw"},
    {"raw_is_the_palette", Fixture::kPaletteCopy, {"good.png", "X.EXE", "--palette", "my.pal", "--raw", "my.pal"}, 1, "cannot write my.pal: it is the same file as the palette my.pal"},
    {"program_is_a_fifo", Fixture::kFifoOutput, {"good.png", "X.EXE"}, 1, "cannot write X.EXE: it is not a regular file"},
    {"preview_is_a_device", Fixture::kNothing, {"good.png", "Y.EXE", "--preview", "/dev/null"}, 1, "cannot write /dev/null: it is not a regular file"},
    {"file_size_limit", Fixture::kNothing, {"good.png", "X.EXE"}, 1, "cannot write X.EXE: File too large", false, "ulimit -f 200"},
    // Files that would cost a decoder dear: refused at once, also where memory is short.
    {"png_declaring_more_than_it_holds", Fixture::kLyingPng, {"lie.png", "X.EXE"}, 1, "lie.png is damaged: Not enough image data", false, "ulimit -v 262144"},
    {"jpeg_too_large_to_decode", Fixture::kHugeJpeg, {"huge.jpg", "X.EXE"}, 1, "huge.jpg is too large: decoding it would take more than 256 MB"},
    {"jpeg_with_too_many_scans", Fixture::kManyScans, {"scans.jpg", "X.EXE"}, 1, "scans.jpg has more than 100 scans, far more than a picture needs; it is refused"},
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
      case Fixture::kPaletteCopy: WriteBytes(In("my.pal"), palette); break;
      case Fixture::kFifoPalette: mkfifo(In("fifo.pal").c_str(), 0644); break;
      case Fixture::kHardLink: link(In("good.png").c_str(), In("link.png").c_str()); break;
      case Fixture::kSymbolicLink: symlink("good.png", In("sym.png").c_str()); break;
      case Fixture::kFifoOutput: mkfifo(In("X.EXE").c_str(), 0644); break;
      case Fixture::kLyingPng: WriteBytes(In("lie.png"), LyingPng(10950, 10950)); break;
      case Fixture::kHugeJpeg:
        WriteManyScanJpeg(In("small.jpg"), picture, 5);
        WriteBytes(In("huge.jpg"), WithDeclaredJpegSize(ReadBytes(In("small.jpg")), 10000, 10000));
        unlink(In("small.jpg").c_str());
        break;
      case Fixture::kManyScans: WriteManyScanJpeg(In("scans.jpg"), picture, 100); break;
    }
  }

  // Every entry of the folder: its kind, and a regular file's bytes.
  std::map<std::string, std::pair<mode_t, std::vector<uint8_t>>> Snapshot() const {
    std::map<std::string, std::pair<mode_t, std::vector<uint8_t>>> entries;
    for (const std::string& name : FolderNames(folder_.path)) {
      struct stat status;
      lstat(In(name).c_str(), &status);
      const bool regular = S_ISREG(status.st_mode) && access(In(name).c_str(), R_OK) == 0;
      entries[name] = {status.st_mode & S_IFMT, regular ? ReadBytes(In(name)) : std::vector<uint8_t>{}};
    }
    return entries;
  }

  TempFolder folder_;
};

TEST_P(BadInputTest, RefusesWithOneLineAndLeavesNoFile) {
  const BadCase& bad = GetParam();
  if (bad.asNobody && !CanRunAsNobody()) GTEST_SKIP() << "cannot drop root here to test permissions";
  if (kAddressSanitizer && bad.limit != nullptr && std::string(bad.limit).find("ulimit -v") != std::string::npos)
    GTEST_SKIP() << "an address-space limit and AddressSanitizer do not go together";
  Prepare(bad.setup);
  const auto before = Snapshot();
  // A refusal comes at once: a run that waits instead (on a FIFO, say) is
  // ended after half a minute, which fails the case.
  std::vector<std::string> command = {"timeout", "30", TrakpicPath()};
  if (bad.limit != nullptr)
    command = {"timeout", "30", "/bin/sh", "-c", std::string(bad.limit) + " && exec \"$0\" \"$@\"", TrakpicPath()};
  const std::string folderName = folder_.path.filename().string();
  for (std::string argument : bad.arguments) {
    size_t at = argument.find("FOLDER");
    if (at != std::string::npos) argument.replace(at, 6, folderName);
    command.push_back(argument);
  }
  // The default palette is found beside the tool, so the cases without
  // --palette do not depend on one in the folder.
  RunResult run = RunCommand(command, folder_.path, {}, bad.asNobody);

  EXPECT_EQ(run.exitCode, bad.exitCode) << run.err;
  EXPECT_EQ(run.out, "");
  std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_EQ(firstLine.rfind("trakpic: ", 0), 0u) << run.err;
  std::string message = bad.message;
  if (message.find("FOLDER") != std::string::npos) message.replace(message.find("FOLDER"), 6, folderName);
  EXPECT_NE(firstLine.find(message), std::string::npos) << run.err;
  size_t lines = std::count(run.err.begin(), run.err.end(), '\n');
  EXPECT_EQ(lines, bad.exitCode == 2 ? 2u : 1u) << run.err;  // wrong usage adds the usage line
  if (bad.exitCode == 2) {
    EXPECT_NE(run.err.find("usage: trakpic PICTURE"), std::string::npos);
  }
  EXPECT_EQ(Snapshot(), before) << "a file of the folder was made, changed or removed";
  if (FileExists(In("out"))) {
    EXPECT_TRUE(FolderNames(In("out")).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
