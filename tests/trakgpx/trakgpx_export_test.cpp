// trakgpx TRIP.TRP OUT.gpx: a trip drawn over a georeferenced picture comes
// out as GPX, read back by a GPX program of its own (GPSBabel): every point
// and waypoint at its place, the route's chains as track segments, the
// trip's texts as names, its length measured beside its own km figure; and
// what it refuses, in one line with nothing left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/trip/trip_file.h"
#include "tests/trakgpx/gpx_fixtures.h"

namespace fs = std::filesystem;

namespace {

ProgramRun Gpsbabel(const TestFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgramWithArguments(folder.path, TRAK_GPSBABEL, arguments);
}

TrackSegment Element(int xFrom, int yFrom, int xTo, int yTo) {
  return TrackSegment{static_cast<int16_t>(xFrom), static_cast<int16_t>(xTo), static_cast<int16_t>(yFrom),
                      static_cast<int16_t>(yTo), 255};
}

// A trip drawn over `picture`: a chain of three lines (a dot left by a click
// in the middle of it), then, after a jump, a chain of two with a stray dot
// between them; two notes, one of two lines, one with characters XML must
// escape, a code page 437 letter and an Esc glyph; texts with more of them.
TripDocument DrawnTrip(const std::string& picture) {
  TripDocument trip;
  ResetTrip(trip);
  trip.backgroundName = picture;
  const TrackSegment elements[] = {
      Element(100, 200, 300, 200), Element(300, 200, 300, 400), Element(300, 400, 300, 400),
      Element(300, 400, 500, 600), Element(600, 100, 700, 100), Element(50, 60, 50, 60),
      Element(700, 100, 800, 150),
  };
  for (const TrackSegment& element : elements) trip.track[++trip.segmentCount] = element;
  trip.notes[1] = Note{120, 210, 255, std::string_view("Start\rpri moste"), 2};
  trip.notes[2] = Note{650, 90, 255, std::string_view("Caf\x82 \"U\x1b Mosta\" & <spol.>"), 6};
  trip.noteCount = 2;
  trip.distanceKm = 12;
  trip.description = "Okruh \x84 Brod";
  trip.text = "Po ceste & spat <2x>";
  trip.tripDate = TripDate{2024, 5, 1};
  return trip;
}

void WriteTrip(const TestFolder& folder, const std::string& name, const TripDocument& trip) {
  ASSERT_TRUE(WriteTripFile(trip, (folder.path / name).string()));
}

// GEO.EXE's pixel (x, y) has its centre at latitude 49 - (y + 0.5) / 768 and
// longitude 17 + (x + 0.5) / 1024: the drawn trip's points and notes, as
// GPSBabel's csv format shows them (5 decimals).
const std::vector<std::string> kCsvLines = {
    "48.72591, 17.11768, Startprimoste",        // note 1 at (120, 210)
    "48.88216, 17.63525, Caf\u00e9\"UMosta\"&<spol.>",  // note 2 at (650, 90)
    "48.73893, 17.09814, ",  // (100, 200)
    "48.73893, 17.29346, ",  // (300, 200)
    "48.47852, 17.29346, ",  // (300, 400)
    "48.21810, 17.48877, ",  // (500, 600)
    "48.86914, 17.58643, ",  // (600, 100)
    "48.86914, 17.68408, ",  // (700, 100)
    "48.80404, 17.78174, ",  // (800, 150)
};

// The parts of a GPX document between <open> and the next </close>.
std::vector<std::string> Parts(const std::string& text, const std::string& open, const std::string& close) {
  std::vector<std::string> parts;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    parts.push_back(text.substr(start, text.find(close, start) - start));
  }
  return parts;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TripExport, GpsbabelReadsBackEveryPointAndWaypointAtItsPlace) {
  GpxFolder folder;
  WriteTrip(folder, "VYLET.TRP", DrawnTrip("GEO.EXE"));
  ProgramRun run = RunTrakgpx(folder, {"VYLET.TRP", "OUT.gpx"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The drawn route is 93.0 km on the sphere (the jump between the chains
  // is not ridden); the trip itself says 12.
  EXPECT_EQ(run.out,
            "trakgpx: OUT.gpx written from VYLET.TRP over GEO.EXE: 7 track points in 2 track segments, "
            "2 waypoints, 93.0 km measured, the trip says 12 km\n");

  ProgramRun csv = Gpsbabel(folder, {"-w", "-t", "-i", "gpx", "-f", "OUT.gpx", "-o", "csv", "-F", "-"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  EXPECT_EQ(csv.OutLines(), kCsvLines);
}

TEST(TripExport, KeepsTheChainsAsTrackSegmentsAndTheTextsAsNames) {
  GpxFolder folder;
  WriteTrip(folder, "VYLET.TRP", DrawnTrip("GEO.EXE"));
  ASSERT_EQ(RunTrakgpx(folder, {"VYLET.TRP", "OUT.gpx"}).exitCode, 0);

  // GPSBabel's own GPX of what it read: the track's name and description,
  // and its segments with their points.
  ProgramRun gpx = Gpsbabel(folder, {"-t", "-i", "gpx", "-f", "OUT.gpx", "-o", "gpx", "-F", "-"});
  ASSERT_EQ(gpx.exitCode, 0) << gpx.err;
  const std::vector<std::string> tracks = Parts(gpx.out, "<trk>", "</trk>");
  ASSERT_EQ(tracks.size(), 1u) << gpx.out;
  EXPECT_EQ(Parts(tracks[0], "<name>", "</name>"), std::vector<std::string>{"Okruh \u00e4 Brod"});
  EXPECT_EQ(Parts(tracks[0], "<desc>", "</desc>"), std::vector<std::string>{"Po ceste &amp; spat &lt;2x&gt;"});
  std::vector<int> pointsPerSegment;
  for (const std::string& segment : Parts(tracks[0], "<trkseg>", "</trkseg>"))
    pointsPerSegment.push_back(Occurrences(segment, "<trkpt "));
  EXPECT_EQ(pointsPerSegment, (std::vector<int>{4, 3}));

  // The waypoints' names whole, as its universal csv shows them (its lines
  // end in CR LF; the positions come from the file's 7 decimals).
  ProgramRun names = Gpsbabel(folder, {"-w", "-i", "gpx", "-f", "OUT.gpx", "-o", "unicsv", "-F", "-"});
  ASSERT_EQ(names.exitCode, 0) << names.err;
  EXPECT_EQ(names.OutLines(), (std::vector<std::string>{
                                  "No,Latitude,Longitude,Name\r",
                                  "1,48.725912,17.117676,\"Start pri moste\"\r",
                                  "2,48.882162,17.635254,\"Caf\u00e9 \"\"U Mosta\"\" & <spol.>\"\r",
                              }));
}

TEST(TripExport, WritesGpx11InUtf8DatedByTheTrip) {
  GpxFolder folder;
  WriteTrip(folder, "VYLET.TRP", DrawnTrip("GEO.EXE"));
  ASSERT_EQ(RunTrakgpx(folder, {"VYLET.TRP", "OUT.gpx"}).exitCode, 0);
  const std::string gpx = FileBytes(folder.path / "OUT.gpx");
  EXPECT_EQ(gpx.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"trakgpx\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\"",
                      0),
            0u)
      << gpx.substr(0, 200);
  EXPECT_NE(gpx.find("  <metadata>\n    <time>2024-05-01T00:00:00Z</time>\n  </metadata>\n"), std::string::npos);
  EXPECT_NE(gpx.find("<wpt lat=\"48.7259115\" lon=\"17.1176758\">\n    <name>Start pri moste</name>"),
            std::string::npos);
  EXPECT_NE(gpx.find("<name>Caf\u00e9 &quot;U Mosta&quot; &amp; &lt;spol.&gt;</name>"), std::string::npos);
  EXPECT_NE(gpx.find("<trkpt lat=\"48.7389323\" lon=\"17.0981445\"/>"), std::string::npos);
  EXPECT_NE(gpx.find("<trkpt lat=\"48.8040365\" lon=\"17.7817383\"/>"), std::string::npos);
  EXPECT_EQ(gpx.find('\x1b'), std::string::npos) << "a control character has no place in XML";
  EXPECT_EQ(gpx.find('\r'), std::string::npos);
  EXPECT_EQ(gpx.substr(gpx.size() - 16), "  </trk>\n</gpx>\n");
}

// A date no calendar has (a damaged trip's, or one typed as 29. 2.2023) is
// no time: the file then has no metadata, and reads as well.
TEST(TripExport, AnImpossibleDateIsNoTime) {
  for (const TripDate& date : {TripDate{2023, 2, 29}, TripDate{2024, 13, 1}, TripDate{0, 0, 0}}) {
    GpxFolder folder;
    TripDocument trip = DrawnTrip("GEO.EXE");
    trip.tripDate = date;
    WriteTrip(folder, "VYLET.TRP", trip);
    ASSERT_EQ(RunTrakgpx(folder, {"VYLET.TRP", "OUT.gpx"}).exitCode, 0);
    const std::string gpx = FileBytes(folder.path / "OUT.gpx");
    EXPECT_EQ(gpx.find("<metadata>"), std::string::npos) << date.year << "-" << date.month << "-" << date.day;
    EXPECT_EQ(gpx.find("<time>"), std::string::npos);
    ProgramRun csv = Gpsbabel(folder, {"-w", "-t", "-i", "gpx", "-f", "OUT.gpx", "-o", "csv", "-F", "-"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.OutLines(), kCsvLines);
  }
}

TEST(TripExport, AnEmptyTripIsATrackWithoutPoints) {
  GpxFolder folder;
  TripDocument trip;
  ResetTrip(trip);
  trip.backgroundName = "GEO.EXE";
  WriteTrip(folder, "PRAZDNY.TRP", trip);
  ProgramRun run = RunTrakgpx(folder, {"PRAZDNY.TRP", "prazdny.GPX"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "trakgpx: prazdny.GPX written from PRAZDNY.TRP over GEO.EXE: 0 track points in 0 track segments, "
            "0 waypoints, 0.0 km measured, the trip says 0 km\n");
  ProgramRun csv = Gpsbabel(folder, {"-w", "-t", "-i", "gpx", "-f", "prazdny.GPX", "-o", "csv", "-F", "-"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out, "");
}

// A picture that fills only part of the screen: a route drawn beside it
// still has positions, on the picture's scale, and trakgpx says so.
TEST(TripExport, PointsOffThePictureAreToldOf) {
  GpxFolder folder;
  Georeference narrow = FullScreenPlateCarree();
  narrow.left = 256;
  narrow.width = 512;
  narrow.bounds.east = 17.5;
  WriteGeoPicture(folder.path, "UZKY.EXE", &narrow, 7);
  TripDocument trip;
  ResetTrip(trip);
  trip.backgroundName = "UZKY.EXE";
  trip.track[++trip.segmentCount] = Element(100, 383, 400, 383);
  WriteTrip(folder, "VEDLA.TRP", trip);
  ProgramRun run = RunTrakgpx(folder, {"VEDLA.TRP", "OUT.gpx"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "trakgpx: warning: 1 point lies off the picture UZKY.EXE: placed by its scale beyond its bounds\n");
  // 155.5 pixels west of the picture's west edge at 17, 1024 pixels a degree.
  ProgramRun csv = Gpsbabel(folder, {"-t", "-i", "gpx", "-f", "OUT.gpx", "-o", "csv", "-F", "-"});
  EXPECT_EQ(csv.OutLines(), (std::vector<std::string>{"48.50065, 16.84814, ", "48.50065, 17.14111, "}));
}

struct Refusal {
  const char* name;
  std::vector<std::string> arguments;  // after "trakgpx"
  std::string message;                 // the whole of standard error
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class TripExportRefusal : public ::testing::TestWithParam<Refusal> {};

const Refusal kRefusals[] = {
    {"picture_without_georeference", {"PLAIN.TRP", "OUT.gpx"},
     "trakgpx: cannot export PLAIN.TRP: PLAIN.EXE has no bounds: make it with trakpic PICTURE PLAIN.EXE --bounds "
     "SOUTH,WEST,NORTH,EAST\n"},
    {"picture_not_there", {"GONE.TRP", "OUT.gpx"},
     "trakgpx: the picture program GONE.EXE that GONE.TRP names is not in this folder (a file whose third byte is "
     "255)\n"},
    {"damaged_trip", {"CUT.TRP", "OUT.gpx"}, "trakgpx: the trip CUT.TRP is damaged: it ends before its 8 route elements\n"},
    {"no_trip", {"NONE.TRP", "OUT.gpx"}, "trakgpx: cannot read the trip NONE.TRP: No such file or directory\n"},
    {"folder_not_there", {"VYLET.TRP", "gone/OUT.gpx"}, "trakgpx: cannot write gone/OUT.gpx: No such file or directory\n"},
    {"output_is_a_folder", {"VYLET.TRP", "DIR.gpx"}, "trakgpx: cannot write DIR.gpx: Is a directory\n"},
    {"output_read_only", {"VYLET.TRP", "OLD.gpx"}, "trakgpx: cannot write OLD.gpx: Permission denied\n"},
    {"output_is_a_fifo", {"VYLET.TRP", "PIPE.gpx"}, "trakgpx: cannot write PIPE.gpx: not a regular file\n"},
    {"output_is_the_trip", {"VYLET.TRP", "SAME.gpx"}, "trakgpx: the GPX file SAME.gpx would replace VYLET.TRP\n"},
};

TEST_P(TripExportRefusal, SaysWhyInOneLineAndLeavesTheFolderAsItWas) {
  const Refusal& refusal = GetParam();
  GpxFolder folder;
  WriteGeoPicture(folder.path, "PLAIN.EXE", nullptr, 7);
  WriteTrip(folder, "PLAIN.TRP", DrawnTrip("PLAIN.EXE"));
  WriteTrip(folder, "GONE.TRP", DrawnTrip("GONE.EXE"));
  WriteTrip(folder, "VYLET.TRP", DrawnTrip("GEO.EXE"));
  const std::string whole = FileBytes(folder.path / "VYLET.TRP");
  WriteText(folder.path / "CUT.TRP", whole.substr(0, kTrackOffset + 5 * kSegmentBytes));
  fs::create_directory(folder.path / "DIR.gpx");
  WriteText(folder.path / "OLD.gpx", "older\n");
  fs::permissions(folder.path / "OLD.gpx", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("VYLET.TRP", folder.path / "SAME.gpx");
  ASSERT_EQ(mkfifo((folder.path / "PIPE.gpx").c_str(), 0644), 0);
  const std::vector<std::string> before = FolderNames(folder.path);

  ProgramRun run = RunTrakgpx(folder, refusal.arguments);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, refusal.message);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FolderNames(folder.path), before);
  EXPECT_EQ(FileBytes(folder.path / "OLD.gpx"), "older\n");
  EXPECT_EQ(FileBytes(folder.path / "VYLET.TRP"), whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, TripExportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TripExportRefusal, AWritePastTheFileSizeLimitSaysSoAndLeavesNothing) {
  GpxFolder folder;
  WriteTrip(folder, "VYLET.TRP", DrawnTrip("GEO.EXE"));
  WriteText(folder.path / "OUT.gpx", "older\n");
  const std::vector<std::string> before = FolderNames(folder.path);
  // Room for 500 bytes of the GPX's some 1,000.
  ProgramRun run =
      RunProgramWithArguments(folder.path, "/usr/bin/prlimit", {"--fsize=500", "./trakgpx", "VYLET.TRP", "OUT.gpx"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "trakgpx: cannot write OUT.gpx: File too large\n");
  EXPECT_EQ(FolderNames(folder.path), before);
  EXPECT_EQ(FileBytes(folder.path / "OUT.gpx"), "older\n");
}

}  // namespace
