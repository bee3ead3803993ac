// trakgpx refuses what it cannot make a trip from: one line on standard
// error that says why, a non-zero exit status, and the folder left as it
// was (no trip, no temporary, an older trip of that name untouched).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/trakgpx/gpx_fixtures.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// A ride inside the test picture (GEO.EXE).
std::string GoodTrack() {
  // The points lie at about (512, 384) and (614, 307) on the screen, well inside the picture, so a
  // case built on this ride fails for its own reason. It has no times, which the
  // pace_without_times case needs. The external_entity case cuts off its first five characters, so
  // the text must go on starting with a bare trk tag.
  return "<trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"/><trkpt lat=\"48.6\" lon=\"17.6\"/></trkseg></trk>\n";
}

// The same ride, ten minutes long.
std::string TimedTrack() {
  // The ride lasts 600 s, so --pace 10 makes 60 segments of it and --pace 0600 a single one, both
  // far below the 4999 a trip holds.
  return "<trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"><time>2024-05-01T08:00:00Z</time></trkpt>"
         "<trkpt lat=\"48.6\" lon=\"17.6\"><time>2024-05-01T08:10:00Z</time></trkpt></trkseg></trk>\n";
}

// A planned route inside the test picture.
std::string GoodRoute() {
  // The points have no times, so a trip made from this route cannot be paced.
  return "<rte><name>Plan</name><rtept lat=\"48.5\" lon=\"17.5\"/><rtept lat=\"48.6\" lon=\"17.6\"/></rte>\n";
}

// Ten hours with a point every 5 s.
std::string TenHourRide() {
  // The loop includes 7200, which gives 7201 points and 7200 gaps of 5 s: 36,000 s, the 10:00:00
  // of the expected message. At --pace 5 that is 7200 segments, too many. A pace of 7 would still
  // give over 5142, and 8 gives 4500, which is the pace the message says auto takes.
  std::vector<FixturePoint> points;
  // The remainder keeps x between 100 and 899, so the ride goes across the picture again and again
  // without leaving it.
  for (int i = 0; i <= 7200; ++i) points.push_back(AtPixel(100 + i % 800, 300));
  return OneTrackGpx(Timed(points, 0, 5));
}

std::string Entities(int levels) {
  std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY e0 \"laugh\">\n";
  for (int i = 1; i <= levels; ++i) {
    dtd += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&e" + std::to_string(i - 1) + ";";
    dtd += "\">\n";
  }
  return dtd + "]>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>&e" + std::to_string(levels) +
         ";</name><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"/></trkseg></trk></gpx>\n";
}

std::string Nested(int depth) {
  std::string text = kHeader + "<extensions>";
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text + "</extensions>" + GoodTrack() + "</gpx>\n";
}

// One run of trakgpx that must fail. Where gpx is empty no ride.gpx is written. The wrong-usage
// cases still name it, and the message they expect is about the arguments, so these must be judged
// before the file is opened.
struct BadCase {
  const char* name;
  std::string gpx;                     // written as ride.gpx, unless empty
  std::vector<std::string> arguments;  // after "trakgpx"
  // 1 when the arguments are fine but the files cannot give a trip, 2 when the arguments
  // themselves are wrong.
  int exitCode;
  // With exit status 1 this is the whole of standard error. With 2 it is the first line, and more
  // may follow.
  std::string message;                 // the whole line on standard error
};

// Prints the name alone, as one of the documents is over 3 MB long.
void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.name; }

const std::vector<BadCase>& BadCases() {
  static const std::vector<BadCase> kCases = {
      {"cut_off_xml", kHeader + "<trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"/>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: not well-formed XML at line 4: no element found"},
      {"mismatched_tags", kHeader + "<trk><trkseg></trk></gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: not well-formed XML at line 3: mismatched tag"},
      {"not_gpx", "<html><body>ride</body></html>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: line 1: not a GPX file (its root element is html)"},
      {"latitude_out_of_range", kHeader + "<trk><trkseg>\n<trkpt lat=\"91\" lon=\"17.5\"/></trkseg></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx: line 4: a track point without a valid lat and lon"},
      {"longitude_not_a_number", kHeader + "<trk><trkseg><trkpt lat=\"48.5\" lon=\"east\"/></trkseg></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx: line 3: a track point without a valid lat and lon"},
      {"waypoint_without_lon", kHeader + "<wpt lat=\"48.5\"><name>A</name></wpt>" + GoodTrack() + "</gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx: line 3: a waypoint without a valid lat and lon"},
      {"entity_expansion_bomb", Entities(9), {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: line 3: the document declares entities, which a GPX file has no use for"},
      {"external_entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
                          "<gpx><trk><name>&secret;</name>" + GoodTrack().substr(5),
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: line 2: the document declares entities, which a GPX file has no use for"},
      {"nested_too_deep", Nested(300), {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: line 3: elements nested deeper than 256"},
      {"endless_tag", kHeader + "<trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\" note=\"" + std::string(3 << 20, 'x') +
                          "\"/></trkseg></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: ride.gpx: line 3: a tag or text longer than 1 MB, which no GPX file holds"},
      {"only_waypoints", kHeader + "<wpt lat=\"48.5\" lon=\"17.5\"><name>A</name></wpt></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx has no track points"},
      {"only_an_empty_track", kHeader + "<trk><name>Nothing</name><trkseg/></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx has no track points"},
      {"empty_track_asked_for", kHeader + "<trk><name>Nothing</name><trkseg/></trk>" + GoodTrack() + "</gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "1"}, 1, "trakgpx: track 1 of ride.gpx has no track points"},
      {"missing_track", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "2"}, 1,
       "trakgpx: ride.gpx has no track 2: it has 1 track"},
      {"every_track_empty", kHeader + GoodRoute() + "<trk><trkseg/></trk><trk/></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "all"}, 1, "trakgpx: ride.gpx has no track points"},
      {"only_an_empty_route", kHeader + "<rte><name>Plan</name></rte><trk/></gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP"},
       1, "trakgpx: ride.gpx has no track or route points"},
      {"missing_route", kHeader + GoodRoute() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--route", "2"}, 1,
       "trakgpx: ride.gpx has no route 2: it has 1 route"},
      {"route_asked_for_in_a_file_of_tracks", kHeader + GoodTrack() + "</gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP", "--route", "1"}, 1, "trakgpx: ride.gpx has no route 1: it has 0 routes"},
      {"empty_route_asked_for", kHeader + "<rte/>" + GoodRoute() + "</gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP", "--route", "1"}, 1, "trakgpx: route 1 of ride.gpx has no route points"},
      {"route_point_out_of_range", kHeader + "<rte>\n<rtept lat=\"48.5\" lon=\"-181\"/></rte></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx: line 4: a route point without a valid lat and lon"},
      {"unknown_encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<gpx>" + GoodTrack() + "</gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: ride.gpx: not well-formed XML at line 1: unknown encoding"},
      {"pace_without_times", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace", "10"}, 1,
       "trakgpx: the ride in ride.gpx has no usable times to pace it by"},
      {"pace_with_one_moment", kHeader + "<trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"><time>2024-05-01T08:00:00Z"
                                         "</time></trkpt><trkpt lat=\"48.6\" lon=\"17.6\"><time>2024-05-01T08:00:00Z"
                                         "</time></trkpt></trkseg></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace", "auto"}, 1,
       "trakgpx: the ride in ride.gpx has no usable times to pace it by"},
      {"pace_of_a_planned_route", kHeader + GoodRoute() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace", "auto"},
       1, "trakgpx: the ride in ride.gpx has no usable times to pace it by"},
      {"pace_too_short_for_the_track", TenHourRide(), {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace", "5"}, 1,
       "trakgpx: the ride in ride.gpx lasts 10:00:00: at --pace 5 that is 7200 segments, more than the 4999 a trip "
       "holds (--pace auto takes 8)"},
      {"wholly_outside", kHeader + "<trk><trkseg><trkpt lat=\"47.5\" lon=\"17.5\"/><trkpt lat=\"48.5\" lon=\"16.5\"/>"
                                   "</trkseg></trk></gpx>\n",
       {"ride.gpx", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: the ride in ride.gpx lies wholly outside the picture GEO.EXE"},
      {"picture_without_bounds", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "PLAIN.EXE", "OUT.TRP"}, 1,
       "trakgpx: PLAIN.EXE has no bounds: make it with trakpic PICTURE PLAIN.EXE --bounds SOUTH,WEST,NORTH,EAST"},
      {"picture_not_a_background_program", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "TRAKO.PAL", "OUT.TRP"}, 1,
       "trakgpx: TRAKO.PAL is not a background program (its third byte is not 255)"},
      {"missing_picture", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "NONE.EXE", "OUT.TRP"}, 1,
       "trakgpx: cannot read NONE.EXE: No such file or directory"},
      {"missing_gpx", "", {"none.gpx", "GEO.EXE", "OUT.TRP"}, 1,
       "trakgpx: cannot read none.gpx: No such file or directory"},
      {"gpx_is_a_folder", "", {".", "GEO.EXE", "OUT.TRP"}, 1, "trakgpx: cannot read .: Is a directory"},
      {"trip_over_the_gpx", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "ride.gpx"}, 1,
       "trakgpx: the trip ride.gpx would replace ride.gpx"},
      {"trip_over_the_picture", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "./GEO.EXE"}, 1,
       "trakgpx: the trip ./GEO.EXE would replace GEO.EXE"},
      {"trip_over_a_folder", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "."}, 1,
       "trakgpx: cannot write .: not a regular file"},
      {"trip_in_a_missing_folder", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "none/OUT.TRP"}, 1,
       "trakgpx: cannot write none/OUT.TRP: No such file or directory"},
      {"trip_read_only", kHeader + GoodTrack() + "</gpx>\n", {"ride.gpx", "GEO.EXE", "LOCKED.TRP"}, 1,
       "trakgpx: cannot write LOCKED.TRP: Permission denied"},
      {"colour_too_high", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--colour", "256"}, 2,
       "trakgpx: --colour needs a palette index 0..255, not 256"},
      {"track_zero", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "0"}, 2,
       "trakgpx: --track needs a track number from 1 or all, not 0"},
      {"track_every", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "every"}, 2,
       "trakgpx: --track needs a track number from 1 or all, not every"},
      {"route_zero", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--route", "0"}, 2,
       "trakgpx: --route needs a route number from 1, not 0"},
      {"track_and_route", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--track", "1", "--route", "1"}, 2,
       "trakgpx: --track and --route cannot be given together"},
      {"route_and_every_track", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--route=2", "--track=all"}, 2,
       "trakgpx: --track and --route cannot be given together"},
      {"pace_zero", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace", "0"}, 2,
       "trakgpx: --pace needs a number of seconds from 1 or auto, not 0"},
      {"pace_without_value", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--pace"}, 2,
       "trakgpx: --pace needs a number of seconds from 1 or auto"},
      {"option_without_value", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--colour"}, 2,
       "trakgpx: --colour needs a palette index 0..255"},
      {"unknown_option", "", {"ride.gpx", "GEO.EXE", "OUT.TRP", "--fast"}, 2, "trakgpx: unknown option --fast"},
      {"two_names", "", {"ride.gpx", "GEO.EXE"}, 2,
       "trakgpx: a GPX file, a picture program and a trip file name are needed"},
      {"four_names", "", {"ride.gpx", "GEO.EXE", "A.TRP", "B.TRP"}, 2, "trakgpx: too many file names"},
  };
  return kCases;
}

class TrakgpxBadInput : public ::testing::TestWithParam<BadCase> {};

// Sets up the folder, notes what is in it, runs trakgpx and compares. Whatever the case, the same
// older trip, read-only trip and picture without bounds are there, so a case just has to name the
// one it needs.
TEST_P(TrakgpxBadInput, SaysWhyInOneLineAndLeavesTheFolderAsItWas) {
  const BadCase& bad = GetParam();
  GpxFolder folder;
  // The null georeference leaves the bounds line out, which gives picture_without_bounds a real
  // background program to be refused.
  WriteGeoPicture(folder.path, "PLAIN.EXE", nullptr, 7);
  if (!bad.gpx.empty()) WriteText(folder.path / "ride.gpx", bad.gpx);
  // An older trip of the name asked for stays as it was, and a read-only one.
  WriteText(folder.path / "OUT.TRP", "an older trip");
  // Written before the permissions are taken away, since afterwards this write would fail as well.
  WriteText(folder.path / "LOCKED.TRP", "a read-only trip");
  // Replacing a file by a rename needs write permission on the folder, not on the file. So the
  // LOCKED.TRP case also shows that trakgpx heeds the permissions of the trip it would replace.
  fs::permissions(folder.path / "LOCKED.TRP", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Taken after the whole setup and just before the run, so a name that differs later comes from
  // trakgpx. A temporary file left behind would show here.
  const std::vector<std::string> before = FolderNames(folder.path);

  ProgramRun run = RunTrakgpx(folder, bad.arguments);
  EXPECT_EQ(run.exitCode, bad.exitCode) << run.err;
  // Without a newline find gives npos, and substr then takes the whole text, so an unfinished line
  // is still compared.
  const std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_EQ(firstLine, bad.message);
  // Wrong usage may be followed by further lines, so the strict check, with nothing after the one
  // line, is for exit status 1.
  if (bad.exitCode == 1) {
    EXPECT_EQ(run.err, bad.message + "\n") << "one line";
  }
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FolderNames(folder.path), before);
  // The names alone would not show a trip that was overwritten, so the contents are compared too.
  EXPECT_EQ(FileBytes(folder.path / "OUT.TRP"), "an older trip");
  EXPECT_EQ(FileBytes(folder.path / "LOCKED.TRP"), "a read-only trip");
  if (!bad.gpx.empty()) {
    // Matters above all in trip_over_the_gpx, where the trip is asked for under the ride's own
    // name.
    EXPECT_EQ(FileBytes(folder.path / "ride.gpx"), bad.gpx);
  }
}

// The case name becomes part of the test's name, so a single refusal can be run by a filter.
INSTANTIATE_TEST_SUITE_P(Cases, TrakgpxBadInput, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the write itself fails halfway, after the ride and the picture have been accepted. The
// table's cases are registered as Cases/TrakgpxBadInput, so this plain test can use the same suite
// name without a clash.
TEST(TrakgpxBadInput, ATripPastTheFileSizeLimitSaysSoAndLeavesNothing) {
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx", kHeader + GoodTrack() + "</gpx>\n");
  // The folder starts without a trip, so equal names afterwards mean that neither a cut-off
  // OUT.TRP nor a temporary file was left.
  const std::vector<std::string> before = FolderNames(folder.path);
  // Room for 100 bytes of the trip's 387.
  ProgramRun run = RunProgramWithArguments(folder.path, "/usr/bin/prlimit",
                                           {"--fsize=100", "./trakgpx", "ride.gpx", "GEO.EXE", "OUT.TRP"});
  // On Linux a write past the limit also raises SIGXFSZ, which ends a program by default. An exit
  // status of 1 with a message shows that trakgpx outlives the signal and sees the failed write.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "trakgpx: cannot write OUT.TRP: File too large\n");
  EXPECT_EQ(FolderNames(folder.path), before);
}

// The options' numbers are plain decimal digits: a sign, a space, a point, an
// exponent or a hexadecimal number is wrong usage, told as a value out of
// range is. A number taken gives the route its colour.
struct NumberCase {
  // Put after the three file names, so each row is an otherwise complete command line.
  std::vector<std::string> options;
  // Rows without --colour expect 255, the colour a route gets by default. In the refused rows the
  // value is not looked at.
  int colour;           // of the route written
  std::string refusal;  // the first line on standard error; empty: taken
};

// The rows have no name, so GoogleTest numbers them and the options printed here tell which one
// failed.
void PrintTo(const NumberCase& c, std::ostream* out) {
  for (const std::string& option : c.options) *out << option << ' ';
}

// Leading zeros are taken: 007 is colour 7 and 01 is the first track. The value is repeated in the
// message just as it was given, so " 7" leaves two spaces after "not" and an empty value leaves
// the message ending in a space. The number of eleven digits is made of plain digits but does not
// fit in 32 bits, and gets the same refusal. The word auto must be in small letters.
const NumberCase kNumbers[] = {
    {{"--colour", "7"}, 7, ""},
    {{"--colour", "007"}, 7, ""},
    {{"--colour", "0"}, 0, ""},
    {{"--colour", "255", "--track", "01"}, 255, ""},
    {{"--colour", "-0"}, 0, "trakgpx: --colour needs a palette index 0..255, not -0"},
    {{"--colour", "+7"}, 0, "trakgpx: --colour needs a palette index 0..255, not +7"},
    {{"--colour", " 7"}, 0, "trakgpx: --colour needs a palette index 0..255, not  7"},
    {{"--colour", "7 "}, 0, "trakgpx: --colour needs a palette index 0..255, not 7 "},
    {{"--colour", "7.0"}, 0, "trakgpx: --colour needs a palette index 0..255, not 7.0"},
    {{"--colour", "1e1"}, 0, "trakgpx: --colour needs a palette index 0..255, not 1e1"},
    {{"--colour", "0x10"}, 0, "trakgpx: --colour needs a palette index 0..255, not 0x10"},
    {{"--colour", ""}, 0, "trakgpx: --colour needs a palette index 0..255, not "},
    {{"--track", "-1"}, 0, "trakgpx: --track needs a track number from 1 or all, not -1"},
    {{"--track", "1e0"}, 0, "trakgpx: --track needs a track number from 1 or all, not 1e0"},
    {{"--track", "99999999999"}, 0, "trakgpx: --track needs a track number from 1 or all, not 99999999999"},
    {{"--track", "all", "--colour", "9"}, 9, ""},
    {{"--route", "+1"}, 0, "trakgpx: --route needs a route number from 1, not +1"},
    {{"--pace", "10", "--colour", "3"}, 3, ""},
    {{"--pace", "0600"}, 255, ""},
    {{"--pace", "auto"}, 255, ""},
    {{"--pace", "+10"}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not +10"},
    {{"--pace", "10 "}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not 10 "},
    {{"--pace", "1e1"}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not 1e1"},
    {{"--pace", "10.5"}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not 10.5"},
    {{"--pace", "AUTO"}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not AUTO"},
    {{"--pace", "99999999999"}, 0, "trakgpx: --pace needs a number of seconds from 1 or auto, not 99999999999"},
};

class TrakgpxNumbers : public ::testing::TestWithParam<NumberCase> {};

// Runs the same good ride with each row's options, so the options alone decide whether a trip is
// written.
TEST_P(TrakgpxNumbers, ArePlainDecimalDigits) {
  const NumberCase& c = GetParam();
  GpxFolder folder;
  // The timed ride is used because the accepted --pace rows need times; without them trakgpx would
  // refuse the ride with exit status 1.
  WriteText(folder.path / "ride.gpx", kHeader + TimedTrack() + "</gpx>\n");
  std::vector<std::string> arguments = {"ride.gpx", "GEO.EXE", "OUT.TRP"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  ProgramRun run = RunTrakgpx(folder, arguments);
  if (c.refusal.empty()) {
    // An ASSERT, because the next line reads the trip, which exists only if the run succeeded. On
    // failure the program's own message is shown.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadTrip(folder.path, "OUT.TRP").track[2].colour, c.colour);
  } else {
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.refusal);
    // The folder had no trip to begin with, so this is enough to show that a refused number writes
    // nothing.
    EXPECT_FALSE(fs::exists(folder.path / "OUT.TRP"));
  }
}

// No name generator is given, since the options hold characters a test name may not have.
INSTANTIATE_TEST_SUITE_P(Options, TrakgpxNumbers, ::testing::ValuesIn(kNumbers));

}  // namespace
