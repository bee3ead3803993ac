// The companion tools' command lines as every command-line tool takes them:
// --NAME=VALUE, "--" before a name that starts with '-', --help and
// --version on standard output, wrong usage on standard error with code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;

// The tests compare this text and the two below byte for byte, as the whole standard output of a
// help call and as the tail of standard error after wrong usage. A changed space, line break or
// option in a tool's usage must be repeated here.
const char kPicUsage[] =
    "usage: trakpic PICTURE.png|jpg|tif NAME.EXE [--palette FILE.PAL] [--raw OUT] [--preview OUT.png]"
    " [--bounds SOUTH,WEST,NORTH,EAST] [--projection web-mercator|plate-carree],"
    " or trakpic --tiles MAP.mbtiles --bounds SOUTH,WEST,NORTH,EAST NAME.EXE [...]\n";
const char kGpxUsage[] =
    "usage: trakgpx RIDE.gpx NAME.EXE OUT.TRP [--colour N] [--track K|all | --route K] [--pace SECONDS|auto]\n"
    "       trakgpx TRIP.TRP OUT.gpx\n";
const char kRenderUsage[] =
    "usage: trakrender TRIP.TRP [TRIP.TRP ...] OUTPUT.png|OUTPUT.gif|OUTPUT/|OUTPUT.mp4|OUTPUT.webm|OUTPUT.html"
    " [--panel] [--fps N] [--elements-per-frame N] [--hold S] [--scale 1|2]\n";

// The tool runs in the test's own folder, so bare names in the arguments, such as J.TRP, are found
// again under folder.path.
ProgramRun RunTool(const TestFolder& folder, const std::string& tool, const std::vector<std::string>& arguments) {
  return RunProgramWithArguments(folder.path, tool, arguments);
}

TEST(ToolOptions, ValuesAfterAnEqualsSignAndNamesAfterTwoDashes) {
  TestFolder folder;
  // --colour=5: the route's elements get colour 5 (the last byte of element 2).
  ProgramRun gpx = RunTool(folder, "trakgpx", {"--colour=5", "JAZERO.GPX", "KRAJINA.EXE", "J.TRP"});
  // A failed run ends the test here, with the tool's own error text shown, because the file read
  // next would not have been written.
  ASSERT_EQ(gpx.exitCode, 0) << gpx.err;
  const std::string trip = FileBytes(folder.path / "J.TRP");
  // Elements take 9 bytes each from offset 369, so element 2 covers bytes 378 to 386. The size is
  // checked first to keep the index below, 369 + 9 + 8 = 386, inside the string.
  ASSERT_GT(trip.size(), 369u + 18u);
  // The cast through unsigned char keeps a byte above 127 from turning negative where char is
  // signed.
  EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(trip[369 + 9 + 8])), 5);

  // A picture named "-odd.png", made and read after "--".
  ProgramRun render = RunTool(folder, "trakrender", {"--fps=20", "--", "VYLET.TRP", "-odd.png"});
  // The picture written by this run is the input of the trakpic run below, so the order matters
  // and a failure must stop the test.
  ASSERT_EQ(render.exitCode, 0) << render.err;
  EXPECT_EQ(render.out, "trakrender: -odd.png made from VYLET.TRP (177 elements, 1024 x 768)\n");
  ProgramRun pic = RunTool(folder, "trakpic", {"--", "-odd.png", "ODD.EXE"});
  ASSERT_EQ(pic.exitCode, 0) << pic.err;
  EXPECT_TRUE(fs::exists(folder.path / "ODD.EXE"));

  // --fps=20 reaches the animation.
  ProgramRun gif = RunTool(folder, "trakrender", {"VYLET.TRP", "v.gif", "--fps=20"});
  ASSERT_EQ(gif.exitCode, 0) << gif.err;
  // Only this part of the line is searched for, so the rest of the report may change freely.
  EXPECT_NE(gif.out.find(", 20 frames a second,"), std::string::npos) << gif.out;
}

TEST(ToolOptions, HelpAndVersionOnStandardOutputWrongUsageOnStandardError) {
  TestFolder folder;
  struct Case {
    std::string tool;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out, err;
  };
  // Rows with code 0 expect nothing on standard error, rows with code 2 nothing on standard
  // output. An unknown option is named without its value: --bogus=3 is reported as --bogus. In the
  // last row "--" makes --fps=20 a plain name, and being last it is taken as the output, hence the
  // complaint about its ending.
  const Case cases[] = {
      {"trakpic", {"--help"}, 0, kPicUsage, ""},
      {"trakgpx", {"-h"}, 0, kGpxUsage, ""},
      {"trakrender", {"--help"}, 0, kRenderUsage, ""},
      {"trakpic", {"--version"}, 0, "trakpic (TRAK) 0.1.0\n", ""},
      {"trakgpx", {"--version"}, 0, "trakgpx (TRAK) 0.1.0\n", ""},
      {"trakrender", {"--version"}, 0, "trakrender (TRAK) 0.1.0\n", ""},
      {"trakpic", {"-x", "a.png", "A.EXE"}, 2, "", std::string("trakpic: unknown option -x\n") + kPicUsage},
      {"trakgpx", {"--bogus=3", "a", "b", "c"}, 2, "", std::string("trakgpx: unknown option --bogus\n") + kGpxUsage},
      {"trakgpx", {"a", "b", "c", "--colour"}, 2, "",
       std::string("trakgpx: --colour needs a palette index 0..255\n") + kGpxUsage},
      {"trakgpx", {"--colour=300", "a", "b", "c"}, 2, "",
       std::string("trakgpx: --colour needs a palette index 0..255, not 300\n") + kGpxUsage},
      {"trakrender", {"--panel=1", "A.TRP", "a.png"}, 2, "",
       std::string("trakrender: --panel takes no value\n") + kRenderUsage},
      {"trakrender", {"A.TRP", "a.png", "--fps"}, 2, "", std::string("trakrender: --fps needs a value\n") + kRenderUsage},
      {"trakpic", {"a.png", "A.EXE", "--raw"}, 2, "", std::string("trakpic: --raw needs a file name\n") + kPicUsage},
      {"trakrender", {"--", "A.TRP", "a.png", "--fps=20"}, 2, "",
       std::string("trakrender: the output --fps=20 must end in .png (a picture), .gif (an animation), .mp4 or"
                   " .webm (a video), .html (a web page), or be a folder name ending in / (frames)\n") +
           kRenderUsage},
  };
  for (const Case& c : cases) {
    std::string shown = c.tool;
    // The joined line only labels a failure; the tool gets the arguments as separate strings.
    for (const std::string& argument : c.arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    ProgramRun run = RunTool(folder, c.tool, c.arguments);
    // EXPECT rather than ASSERT, so that one wrong row still shows both streams and the remaining
    // rows run.
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
