// The companion programs of an installation, run through their commands in
// bin/: their version, trakpic with the installed palette from a folder
// that holds none, and trakgpx and trakrender in a trip folder.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/harness/png_shot.h"
#include "tests/install/installation.h"

namespace fs = std::filesystem;

namespace {

// A small picture of one colour, as any PNG a user has.
void WriteOneColourPng(const fs::path& path, uint8_t red, uint8_t green, uint8_t blue) {
  // 40 x 30 has the screen's 4:3 shape, so enlarged to 1024 x 768 it leaves no border.
  constexpr int kWidth = 40, kHeight = 30;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < kWidth * kHeight; ++i) pixels.insert(pixels.end(), {red, green, blue});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are packed, 120 bytes each here. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

TEST(InstalledCompanions, EachAnswersItsVersionFromBin) {
  Installation installation;
  for (const char* command : {"trakpic", "trakgpx", "trakrender"}) {
    SCOPED_TRACE(command);
    // Run from the empty folder, so the answer cannot depend on trip files lying beside the user.
    ProgramRun run = RunCommand(installation, installation.empty, command, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string(command) + " (TRAK) 0.1.0\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(InstalledCompanions, TrakpicTakesTheInstalledPaletteInAFolderWithoutOne) {
  Installation installation;
  // Pure white is the palette's colour 255 (63, 63, 63), so the picture
  // fills the screen in colour 255.
  WriteOneColourPng(installation.empty / "white.png", 255, 255, 255);
  // Both names are relative, so the picture is read from and the program written to the folder the
  // command runs in.
  ProgramRun run = RunCommand(installation, installation.empty, "trakpic", {"white.png", "WHITE.EXE"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "trakpic: WHITE.EXE made from white.png (40 x 30, shown 1024 x 768 at 0, 0)\n");
  const std::string program = FileBytes(installation.empty / "WHITE.EXE");
  // 4096 bytes come before the picture, then one byte a pixel: 790528 in all. The size is asserted
  // because the lines below index into the string.
  ASSERT_EQ(program.size(), 4096u + 1024u * 768u);
  EXPECT_EQ(static_cast<uint8_t>(program[2]), 255);
  // The pixel at column 512 of row 384, the middle of the screen. The cast is needed because 255
  // in a signed char would compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(program[4096 + 384 * 1024 + 512]), 255);
  // The listing must match exactly: the palette used may not be left behind in the user's folder.
  EXPECT_EQ(FolderNames(installation.empty), (std::vector<std::string>{"WHITE.EXE", "white.png"}));
}

TEST(InstalledCompanions, TrakpicReadsAGeoTiffThroughItsInstalledMapReader) {
  Installation installation;
  fs::copy_file(TRAK_DEMO_GEOTIFF, installation.empty / "krajina-utm.tif");
  ProgramRun run = RunCommand(installation, installation.empty, "trakpic", {"krajina-utm.tif", "MAPA.EXE"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the start of the georeference line is looked for; the bounds themselves are not compared.
  EXPECT_NE(FileBytes(installation.empty / "MAPA.EXE").find("# TRAK georeference: bounds="), std::string::npos);
}

TEST(InstalledCompanions, TrakgpxAndTrakrenderWorkInATripFolder) {
  Installation installation;
  const fs::path folder = installation.TripFolderWith("trip", kTripFolderFiles);
  // The trip written here is the input of trakrender below, so a failure in this step makes the
  // later ones fail too.
  ProgramRun gpx = RunCommand(installation, folder, "trakgpx", {"JAZERO.GPX", "KRAJINA.EXE", "JAZERO.TRP"});
  EXPECT_EQ(gpx.exitCode, 0) << gpx.err;
  EXPECT_TRUE(fs::is_regular_file(folder / "JAZERO.TRP"));
  ProgramRun render = RunCommand(installation, folder, "trakrender", {"JAZERO.TRP", "jazero.png"});
  EXPECT_EQ(render.exitCode, 0) << render.err;
  ScreenShot picture;
  std::string why;
  // Asserted, since the size of a picture that could not be read says nothing.
  ASSERT_TRUE(ReadScreenShot((folder / "jazero.png").string(), &picture, &why)) << why;
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);
}

}  // namespace
