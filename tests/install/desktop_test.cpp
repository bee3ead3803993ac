// What an installation gives the desktop and the manual: the files in their
// places, the desktop entries as desktop-file-validate takes them, their
// icons drawn from the programs' own icon files, and the man pages as man
// renders them.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/install/installation.h"

namespace fs = std::filesystem;

namespace {

TEST(InstalledFiles, EachLiesWhereItBelongs) {
  Installation installation;
  // Programs in lib/trak, commands in bin (the companions as relative links).
  for (const char* program : {"TRAKO.EXE", "TRAKPL.EXE", "trakpic", "trakgpx", "trakrender"}) {
    // The programs must be executable by others too, as whoever runs them need not own the
    // installation.
    const fs::path path = installation.Installed(std::string("lib/trak/") + program);
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_NE(fs::status(path).permissions() & fs::perms::others_exec, fs::perms::none) << path;
  }
  for (const char* launcher : {"trako", "trakpl"}) {
    const fs::path path = installation.Installed(std::string("bin/") + launcher);
    EXPECT_FALSE(fs::is_symlink(path)) << path;
    EXPECT_NE(fs::status(path).permissions() & fs::perms::others_exec, fs::perms::none) << path;
  }
  for (const char* companion : {"trakpic", "trakgpx", "trakrender"}) {
    const fs::path path = installation.Installed(std::string("bin/") + companion);
    // Asserted because read_symlink throws on a path that is no link.
    ASSERT_TRUE(fs::is_symlink(path)) << path;
    // read_symlink gives the target as stored, not resolved. Being relative, ../lib/trak/trakpic
    // still leads from bin to the program when the whole tree is moved or staged elsewhere.
    EXPECT_EQ(fs::read_symlink(path), fs::path("../lib/trak") / companion);
  }
  // Data, never executable there.
  std::vector<std::string> data = {"share/applications/trako.desktop", "share/applications/trakpl.desktop",
                                   "share/doc/trak/copyright", "share/doc/trak/changelog.gz"};
  // The list grows from the same names the other tests use for a trip folder, so a file added
  // there is expected here as well.
  for (const std::string& file : kTripFolderFiles) data.push_back("share/trak/" + file);
  for (const char* command : {"trako", "trakpl", "trakpic", "trakgpx", "trakrender"})
    data.push_back(std::string("share/man/man1/") + command + ".1.gz");
  for (const char* size : {"64x64", "128x128"})
    for (const char* name : {"trako", "trakpl"})
      data.push_back(std::string("share/icons/hicolor/") + size + "/apps/" + name + ".png");
  for (const std::string& file : data) {
    const fs::path path = installation.Installed(file);
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << path;
  }
  // Equality, not just presence: a file too many in share/trak fails as well.
  EXPECT_EQ(FolderNames(installation.Installed("share/trak")), kTripFolderFiles);
}

TEST(DesktopEntries, PassDesktopFileValidateAndNameTheCommandAndIconInstalled) {
  // A value without a slash is no path to a program. The test then fails instead of being skipped,
  // so a missing tool cannot pass unnoticed.
  if (std::string(TRAK_DESKTOP_FILE_VALIDATE).find('/') == std::string::npos)
    FAIL() << "desktop-file-validate is missing: scripts/setup.sh installs it";
  Installation installation;
  for (const char* name : {"trako", "trakpl"}) {
    SCOPED_TRACE(name);
    const fs::path entry = installation.Installed(std::string("share/applications/") + name + ".desktop");
    ProgramRun run = RunProgramWithArguments(installation.empty, TRAK_DESKTOP_FILE_VALIDATE, {entry.string()});
    EXPECT_EQ(run.exitCode, 0);
    // The validator can print warnings or hints and still exit with 0, so its output has to be
    // empty as well.
    EXPECT_EQ(run.out + run.err, "");
    const std::string text = FileBytes(entry);
    // The line breaks on both sides pin the whole line: "Exec=trako %f" or a key that merely ends
    // in "Exec" would not match.
    EXPECT_NE(text.find(std::string("\nExec=") + name + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\nIcon=") + name + "\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(installation.Installed(std::string("bin/") + name)));
  }
}

// An RGBA PNG read back whole.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<int, 4> At(int x, int y) const {
    // Four bytes a pixel, rows packed from the top: in a picture 64 wide, (2, 12) starts at byte
    // (12 x 64 + 2) x 4 = 3080. The point is not checked against the size.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

bool ReadRgba(const fs::path& path, RgbaPicture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two libpng calls: the header is read by then, and both PNG_IMAGE_SIZE and the
  // conversion in the finishing call go by this format. A 64 x 64 icon needs 16384 bytes, whatever
  // colour type the file has.
  image.format = PNG_FORMAT_RGBA;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr) != 0;
}

// Each pixel of the installed PNG is worked out again from the icon file's codes. The 8-bit
// colours repeat the top bits of the 6-bit ones at the bottom: 50 becomes 50 x 4 + 50 / 16 = 203,
// and 63 becomes 255.
TEST(DesktopIcons, ShowTheProgramsIconInItsColoursCentredAndEnlarged) {
  // Code 0 black, code 2 the palette's colour 179 (6-bit 63, 50, 0), any
  // other code its colour 255 (63, 63, 63), as the programs draw them.
  const std::array<int, 4> black = {0, 0, 0, 255}, gold = {255, 203, 0, 255}, white = {255, 255, 255, 255};
  struct Case {
    const char* name;
    const char* iconFile;
    int size;
    int left, top, factor;  // where the 60 x 40 icon stands, and how enlarged
  };
  // The places centre the icon: (64 - 60) / 2 = 2 and (64 - 40) / 2 = 12. Doubled to 120 x 80 on
  // 128, the margins are 4 and 24.
  const Case cases[] = {
      {"trako", "TRAKO_A.DAT", 64, 2, 12, 1},
      {"trakpl", "TRAKPL_A.DAT", 64, 2, 12, 1},
      {"trako", "TRAKO_A.DAT", 128, 4, 24, 2},
      {"trakpl", "TRAKPL_A.DAT", 128, 4, 24, 2},
  };
  Installation installation;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
    const std::string size = std::to_string(c.size) + "x" + std::to_string(c.size);
    RgbaPicture icon;
    ASSERT_TRUE(ReadRgba(installation.Installed("share/icons/hicolor/" + size + "/apps/" + c.name + ".png"), &icon));
    ASSERT_EQ(icon.width, c.size);
    ASSERT_EQ(icon.height, c.size);
    // The icon file: 60 columns of 40 pixel codes.
    const std::string codes = FileBytes(installation.Installed(std::string("share/trak/") + c.iconFile));
    // 60 x 40 codes of one byte; asserted because the loop indexes up to the last of them.
    ASSERT_EQ(codes.size(), 2400u);
    int wrong = 0, golden = 0;
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) {
        // Goes back from the PNG's pixel to the icon's: at factor 2, (10, 30) is column 3, row 3.
        const int column = (x - c.left) / c.factor, row = (y - c.top) / c.factor;
        // The tests on x and y cannot be left to column and row: division rounds towards zero, so
        // at factor 2 the pixel just left of the icon gives -1 / 2 = 0, a valid column.
        const bool inside = x >= c.left && y >= c.top && column < 60 && row < 40;
        std::array<int, 4> expected = {0, 0, 0, 0};
        if (inside) {
          // The codes run down the columns, 40 to each, so column 3, row 3 is code 123.
          const int code = codes[40 * column + row];
          expected = code == 0 ? black : code == 2 ? gold : white;
        }
        const std::array<int, 4> shown = icon.At(x, y);
        // Outside the icon only the alpha counts, since the colour under a fully transparent pixel
        // is never seen.
        if (inside ? shown != expected : shown[3] != 0) ++wrong;
        if (shown == gold) ++golden;
      }
    EXPECT_EQ(wrong, 0);
    // Guards against an icon file without gold, which the comparison above would accept. The bound
    // grows with the area of an enlarged pixel: over 100 at factor 1, over 400 at factor 2.
    EXPECT_GT(golden, 100 * c.factor * c.factor) << "the bicycle's frame and wheels";
  }
}

TEST(ManPages, EachRendersWithoutWarningsUnderItsName) {
  if (std::string(TRAK_MAN).find('/') == std::string::npos) FAIL() << "man is missing: scripts/setup.sh installs it";
  struct Case {
    const char* command;
    const char* nameLine;
  };
  // Each line is compared with its indent and its line break, so a name line that man wraps fails
  // too.
  const Case cases[] = {
      {"trako", "       trako - TRAK's editor: draw a cycling trip's route over a map picture\n"},
      {"trakpl", "       trakpl - TRAK's player: replay a cycling trip over its map picture\n"},
      {"trakpic", "       trakpic - TRAK's picture maker: a PNG or JPEG as a background program\n"},
      {"trakgpx", "       trakgpx - TRAK's GPX converter: GPS rides to trips, and trips to GPX\n"},
      {"trakrender", "       trakrender - replays a TRAK trip as a PNG, GIF, video or web page\n"},
  };
  Installation installation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path page = installation.Installed(std::string("share/man/man1/") + c.command + ".1.gz");
    // With -l man formats this very file and does not search the manual path, where another copy
    // might be installed. The fixed width keeps the line breaks the same on any terminal, and cat
    // keeps a pager from waiting for keys. MAN_KEEP_FORMATTING gets no value because man would
    // otherwise leave bold and underline codes in the text searched below.
    ProgramRun run = RunProgramWithArguments(installation.empty, TRAK_MAN, {"--warnings", "-l", page.string()},
                                             {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"},
                                              {"LANG", "C.UTF-8"}, {"MAN_KEEP_FORMATTING", std::nullopt}});
    EXPECT_EQ(run.exitCode, 0);
    // The warnings asked for with --warnings arrive here, even when the exit code is 0.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(std::string("NAME\n") + c.nameLine), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TRAK 0.1.0"), std::string::npos) << "the version in the footer";
  }
}

}  // namespace
