// trakpic --bounds: where on Earth the picture lies and where it was placed
// on the screen, in a comment line of the program that the shell skips, so
// the program paints as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/picture_maker/fixtures.h"

namespace {

// Takes the first count bytes, or all of them when there are fewer, so a short program file does
// not run past its end.
std::string Text(const std::vector<uint8_t>& bytes, size_t count) {
  return std::string(bytes.begin(), bytes.begin() + std::min(count, bytes.size()));
}

// The program's lines before its picture.
std::vector<std::string> ScriptLines(const std::vector<uint8_t>& program) {
  std::vector<std::string> lines;
  std::string script = Text(program, 4096);
  // Newlines are dropped and a final one adds no empty line: "a\nb\n" gives "a" and "b". Without a
  // final newline, end is npos and substr takes whatever is left.
  for (size_t start = 0; start < script.size();) {
    size_t end = script.find('\n', start);
    lines.push_back(script.substr(start, end - start));
    start = end == std::string::npos ? script.size() : end + 1;
  }
  return lines;
}

// The line is compared whole, so the order of the fields and the way numbers are written are
// pinned along with the values.
struct PlacementCase {
  const char* name;
  int width, height;                   // of the source picture
  std::vector<std::string> arguments;  // the georeference options
  std::string line;                    // the comment line the program then holds
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the struct's raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class GeoreferenceLine : public ::testing::TestWithParam<PlacementCase> {};

// The picture is fitted to 1024x768 with its shape kept and then centred. 800x400 grows by 1.28 to
// 1024x512, leaving (768 - 512) / 2 = 128 rows above; 300x600 becomes 384x768, leaving (1024 -
// 384) / 2 = 320 columns at the left. The cases also cover the default projection, spaces after
// the commas, a plus sign, and the two options in either order.
const PlacementCase kPlacements[] = {
    {"four_by_three", 1600, 1200, {"--bounds", "48.52,18.9,48.6787,19.22"},
     "# TRAK georeference: bounds=48.52,18.9,48.6787,19.22 projection=web-mercator picture=1600x1200 offset=0,0 "
     "size=1024x768"},
    {"wide_picture_between_bars_above_and_below", 800, 400,
     {"--bounds", "-33.95, 18.35, -33.85, 18.55", "--projection", "plate-carree"},
     "# TRAK georeference: bounds=-33.95,18.35,-33.85,18.55 projection=plate-carree picture=800x400 offset=0,128 "
     "size=1024x512"},
    {"tall_picture_between_bars_left_and_right", 300, 600, {"--projection", "web-mercator", "--bounds", "+60,-5,70,5"},
     "# TRAK georeference: bounds=60,-5,70,5 projection=web-mercator picture=300x600 offset=320,0 size=384x768"},
};

// Makes a program with bounds, checks its comment line, then compares its picture with that of a
// program made without bounds and with what the shell really paints.
TEST_P(GeoreferenceLine, StandsAfterTheFirstLineWithTheBoundsAndThePlacement) {
  const PlacementCase& c = GetParam();
  TempFolder folder;
  WritePng((folder.path / "map.png").string(), UniformPicture(c.width, c.height, {90, 160, 70}), PngKind::kDirect8);
  std::vector<std::string> command = {TrakpicPath(), "map.png", "G.EXE", "--palette", PalettePath()};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  RunResult run = RunCommand(command, folder.path.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<uint8_t> program = ReadBytes((folder.path / "G.EXE").string());
  // A script block of 4096 bytes, then one byte for each pixel of the screen.
  ASSERT_EQ(program.size(), 4096u + 1024 * 768);
  EXPECT_EQ(program[2], 255);
  const std::vector<std::string> lines = ScriptLines(program);
  // Stops the test here when lines are missing, so that lines[1] below exists.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], c.line);
  EXPECT_EQ(program[4095], '\n') << "the script block still ends its last line on its last byte";

  // The program paints the same picture as one made without bounds.
  RunResult plain = RunCommand({TrakpicPath(), "map.png", "P.EXE", "--palette", PalettePath()}, folder.path.string());
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  const std::vector<uint8_t> without = ReadBytes((folder.path / "P.EXE").string());
  // Only the part after the script is compared, since the scripts differ by the georeference line.
  EXPECT_TRUE(std::equal(program.begin() + 4096, program.end(), without.begin() + 4096));
  for (const std::string& line : ScriptLines(without)) EXPECT_EQ(line.find("georeference"), std::string::npos);

  // And paints it through the shell onto the screen file.
  const std::string screen = (folder.path / "screen").string();
  // The screen file is created at full size beforehand, and TRAK_SCREEN tells the script where it
  // is.
  WriteBytes(screen, std::vector<uint8_t>(1024 * 768, 0));
  RunResult paint = RunCommand({"/bin/sh", "G.EXE", "/N"}, folder.path.string(), {"TRAK_SCREEN=" + screen});
  EXPECT_EQ(paint.exitCode, 0) << paint.err;
  // A complaint from the shell fails the test even when the exit code is 0, for instance if it
  // tried to read picture bytes as commands.
  EXPECT_EQ(paint.err, "");
  const std::vector<uint8_t> painted = ReadBytes(screen);
  EXPECT_TRUE(std::equal(program.begin() + 4096, program.end(), painted.begin()));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, GeoreferenceLine, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// One wrong command line. Only the first line of the error output is pinned, so text after it may
// change freely.
struct BadBounds {
  const char* name;
  std::vector<std::string> arguments;  // after the picture and the program
  std::string message;                 // the first line on standard error
};

void PrintTo(const BadBounds& c, std::ostream* out) { *out << c.name; }

class BadBoundsTest : public ::testing::TestWithParam<BadBounds> {};

// The exponent, hexadecimal and infinity cases are forms that strtod accepts: 1.8e1 and 0x12 both
// mean 18, a valid longitude, yet plain decimals are required. Latitude 86 is refused only because
// web-mercator ends at 85.0511, so the pole case uses plate-carree and 91 to reach the limit of
// 90.
const BadBounds kBadBounds[] = {
    {"three_numbers", {"--bounds", "48.1,17,48.3"},
     "trakpic: bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not 48.1,17,48.3"},
    {"not_numbers", {"--bounds", "north,west,south,east"},
     "trakpic: bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not north,west,south,east"},
    {"exponent", {"--bounds", "48,17,49,1.8e1"},
     "trakpic: bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not 48,17,49,1.8e1"},
    {"hexadecimal", {"--bounds", "48,17,49,0x12"},
     "trakpic: bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not 48,17,49,0x12"},
    {"infinity", {"--bounds", "48,17,inf,18"},
     "trakpic: bounds must be SOUTH,WEST,NORTH,EAST in decimal degrees, not 48,17,inf,18"},
    {"south_above_north", {"--bounds", "48.3,17,48.1,17.4"}, "trakpic: the south bound must lie below the north bound"},
    {"west_east_of_east", {"--bounds", "48.1,17.4,48.3,17"},
     "trakpic: the west bound must lie west of the east bound (a picture across the 180th meridian cannot be placed)"},
    {"beyond_web_mercator", {"--bounds", "80,0,86,10"},
     "trakpic: latitudes must lie within -85.0511..85.0511 in the web-mercator projection"},
    {"beyond_the_pole", {"--bounds", "80,0,91,10", "--projection", "plate-carree"},
     "trakpic: latitudes must lie within -90..90"},
    {"beyond_180", {"--bounds", "48,170,49,181"}, "trakpic: longitudes must lie within -180..180"},
    {"unknown_projection", {"--bounds", "48,17,49,18", "--projection", "lambert"},
     "trakpic: unknown projection lambert (web-mercator or plate-carree)"},
    {"projection_without_bounds", {"--projection", "plate-carree"}, "trakpic: --projection needs --bounds"},
    {"bounds_without_value", {"--bounds"}, "trakpic: --bounds needs SOUTH,WEST,NORTH,EAST"},
};

TEST_P(BadBoundsTest, AreWrongUsageAndMakeNoFile) {
  const BadBounds& bad = GetParam();
  TempFolder folder;
  WritePng((folder.path / "map.png").string(), UniformPicture(64, 48, {90, 160, 70}), PngKind::kDirect8);
  // Listed after map.png is written, so the comparison at the end shows any file the failed run
  // left behind, not just G.EXE.
  const std::vector<std::string> before = FolderNames(folder.path.string());
  std::vector<std::string> command = {TrakpicPath(), "map.png", "G.EXE"};
  command.insert(command.end(), bad.arguments.begin(), bad.arguments.end());
  RunResult run = RunCommand(command, folder.path.string());
  EXPECT_EQ(run.exitCode, 2);
  // With no newline in the output, find returns npos and the whole text is compared.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), bad.message);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FolderNames(folder.path.string()), before);
}

INSTANTIATE_TEST_SUITE_P(Options, BadBoundsTest, ::testing::ValuesIn(kBadBounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
