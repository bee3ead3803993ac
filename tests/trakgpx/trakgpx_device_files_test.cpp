// GPS files as devices and planners write them, through the real trakgpx: a
// handheld's export of its day as several tracks (ACTIVE LOG, ACTIVE LOG #2,
// ...), the first of them empty; a route planner's file of routes (rte)
// without any track; and files in the single-byte encodings GPS software in
// central Europe writes (ISO-8859-2, windows-1250).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trakgpx/gpx_fixtures.h"

namespace {

// A handheld's export (GPX 1.1 with the maker's extensions): a track for
// each stretch the receiver logged, named as the device names them, with the
// time of the export in the metadata. Track k runs north along 17.5 degrees
// east from 48.102 + 0.1 (k - 2) to 0.05 degrees further, 20 points 30 s
// apart, an hour after the one before; track 1 is the day's empty log.
std::string HandheldExport() {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" "
      "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" creator=\"eTrex 30\" "
      "version=\"1.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
      "  <metadata><link href=\"http://www.garmin.com\"><text>Garmin International</text></link>"
      "<time>2024-05-02T18:00:00Z</time></metadata>\n";
  for (int k = 1; k <= 8; ++k) {
    gpx += "  <trk>\n    <name>ACTIVE LOG" + (k == 1 ? std::string() : " #" + std::to_string(k)) + "</name>\n"
           "    <extensions><gpxx:TrackExtension><gpxx:DisplayColor>DarkGray</gpxx:DisplayColor>"
           "</gpxx:TrackExtension></extensions>\n    <trkseg>\n";
    if (k > 1) {
      const double from = 48.102 + 0.1 * (k - 2);
      const std::vector<FixturePoint> points =
          Timed(Line({from, 17.5, ""}, {from + 0.05, 17.5, ""}, 20), 3600L * (k - 2), 30);
      for (const FixturePoint& p : points) {
        char line[300];
        std::snprintf(line, sizeof line,
                      "      <trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>142.%d</ele><time>%s</time><extensions>"
                      "<gpxtpx:TrackPointExtension><gpxtpx:hr>121</gpxtpx:hr></gpxtpx:TrackPointExtension>"
                      "</extensions></trkpt>\n",
                      p.lat, p.lon, k, p.time.c_str());
        gpx += line;
      }
    }
    gpx += "    </trkseg>\n  </trk>\n";
  }
  return gpx + "</gpx>\n";
}

struct ExportCase {
  const char* name;
  std::vector<std::string> options;
  std::string summary;
  int startY, endY;  // the route's first and last pixel rows, on column 512
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// 48.102 degrees lies on row 689, 48.152 on 651, 48.402 on 459, 48.452 on
// 420 and 48.752 on 190 (768 rows a degree from 49 down).
const ExportCase kExports[] = {
    {"first_track_with_points", {},
     "trakgpx: DAY.TRP written over GEO.EXE: 20 track points (track 2 of 8) as 1 segment (within 1.00 pixels), "
     "0 notes, 6 km, 2024-05-01",
     689, 651},
    {"every_track_joined", {"--track", "all"},
     "trakgpx: DAY.TRP written over GEO.EXE: 140 track points (all 8 tracks) as 1 segment (within 1.00 pixels), "
     "0 notes, 72 km, 2024-05-01",
     689, 190},
    {"one_track_asked_for", {"--track", "5"},
     "trakgpx: DAY.TRP written over GEO.EXE: 20 track points (track 5 of 8) as 1 segment (within 1.00 pixels), "
     "0 notes, 6 km, 2024-05-01",
     459, 420},
};

class TrakgpxHandheldExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(TrakgpxHandheldExport, BecomesATripOfTheTracksChosen) {
  const ExportCase& c = GetParam();
  GpxFolder folder;
  WriteText(folder.path / "day.gpx", HandheldExport());
  std::vector<std::string> arguments = {"day.gpx", "GEO.EXE", "DAY.TRP"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  ProgramRun run = RunTrakgpx(folder, arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, c.summary + "\n");
  const TripDocument trip = ReadTrip(folder.path, "DAY.TRP");
  ASSERT_EQ(trip.segmentCount, 2);
  EXPECT_EQ(trip.track[2], (TrackSegment{512, 512, static_cast<int16_t>(c.startY), static_cast<int16_t>(c.endY), 255}));
  EXPECT_EQ(trip.tripDate, (TripDate{2024, 5, 1})) << "the first point's day, not the export's";
  EXPECT_EQ(trip.description, c.options.empty() || c.options[1] == "all" ? "ACTIVE LOG #2" : "ACTIVE LOG #5");
}

INSTANTIATE_TEST_SUITE_P(Choices, TrakgpxHandheldExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

// A route planner's file: the planned routes as corners to ride between,
// named, without times, and no track at all.
std::string PlannedRoutes() {
  auto corner = [](double x, double y, const char* name) {
    const FixturePoint at = AtPixel(x, y);
    char text[200];
    std::snprintf(text, sizeof text, "  <rtept lat=\"%.9f\" lon=\"%.9f\"><ele>150</ele><name>%s</name></rtept>\n", at.lat,
                  at.lon, name);
    return std::string(text);
  };
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"Planner\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
         "<metadata><name>Plany na leto</name><time>2024-04-28T19:30:00Z</time></metadata>\n"
         "<wpt lat=\"" + std::to_string(AtPixel(400, 300).lat) + "\" lon=\"" + std::to_string(AtPixel(400, 300).lon) +
         "\"><name>Kofola</name></wpt>\n"
         "<rte>\n  <name>Okolo jazera</name>\n  <desc>Po hradzi a spat</desc>\n" +
         corner(200, 500, "Start") + corner(600, 500, "Hradza") + corner(600, 200, "Most") + corner(200, 200, "Les") +
         corner(200, 480, "Ciel") +
         "</rte>\n<rte>\n  <name>Na hrad</name>\n" + corner(700, 600, "Dolina") + corner(900, 100, "Hrad") +
         "</rte>\n</gpx>\n";
}

TEST(TrakgpxPlannedRoute, FileWithoutTrackPointsIsRiddenAlongItsFirstRoute) {
  GpxFolder folder;
  WriteText(folder.path / "plan.gpx", PlannedRoutes());
  ProgramRun run = RunTrakgpx(folder, {"plan.gpx", "GEO.EXE", "PLAN.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "trakgpx: PLAN.TRP written over GEO.EXE: 5 route points (route 1 of 2) as 4 segments (within 1.00 "
            "pixels), 1 note, 141 km, 2024-04-28\n");
  const TripDocument trip = ReadTrip(folder.path, "PLAN.TRP");
  ASSERT_EQ(trip.segmentCount, 5);
  EXPECT_EQ(trip.track[2], (TrackSegment{200, 600, 500, 500, 255}));
  EXPECT_EQ(trip.track[3], (TrackSegment{600, 600, 500, 200, 255}));
  EXPECT_EQ(trip.track[4], (TrackSegment{600, 200, 200, 200, 255}));
  EXPECT_EQ(trip.track[5], (TrackSegment{200, 200, 200, 480, 255}));
  EXPECT_EQ(trip.description, "Okolo jazera");
  EXPECT_EQ(trip.text, "Po hradzi a spat");
  EXPECT_EQ(trip.tripDate, (TripDate{2024, 4, 28})) << "no point has a time: the file's own";
  ASSERT_EQ(trip.noteCount, 1);
  EXPECT_EQ(trip.notes[1].text, "Kofola");
}

TEST(TrakgpxPlannedRoute, RouteAskedForIsRidden) {
  GpxFolder folder;
  WriteText(folder.path / "plan.gpx", PlannedRoutes());
  ProgramRun run = RunTrakgpx(folder, {"plan.gpx", "GEO.EXE", "HRAD.TRP", "--route", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.OutLines().at(0).rfind("trakgpx: HRAD.TRP written over GEO.EXE: 2 route points (route 2 of 2) as 1 segment ", 0),
            0u) << run.out;
  const TripDocument trip = ReadTrip(folder.path, "HRAD.TRP");
  ASSERT_EQ(trip.segmentCount, 2);
  EXPECT_EQ(trip.track[2], (TrackSegment{700, 900, 600, 100, 255}));
  EXPECT_EQ(trip.description, "Na hrad");
}

TEST(TrakgpxPlannedRoute, TrackPointsComeBeforeTheRoutes) {
  // GPX puts routes before tracks: the track is the ride all the same.
  GpxFolder folder;
  std::string gpx = PlannedRoutes();
  const std::string track = GpxDocument({FixtureTrack{"Jazda", "", {Line(AtPixel(300, 650), AtPixel(800, 650), 50)}}});
  gpx.insert(gpx.rfind("</gpx>"), track.substr(track.find("<trk>"), track.find("</gpx>") - track.find("<trk>")));
  WriteText(folder.path / "both.gpx", gpx);
  ProgramRun run = RunTrakgpx(folder, {"both.gpx", "GEO.EXE", "BOTH.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const TripDocument trip = ReadTrip(folder.path, "BOTH.TRP");
  ASSERT_EQ(trip.segmentCount, 2);
  EXPECT_EQ(trip.track[2], (TrackSegment{300, 800, 650, 650, 255}));
  EXPECT_EQ(trip.description, "Jazda");
}

// The letters of Slovak in a track's name and description, as GPS software
// writes them in the single-byte encodings of central Europe; they become
// code page 437 as UTF-8 ones do: a, o, u, i and e with acute and a and o
// with their dots keep a glyph (160, 162, 163, 161, 130, 132, 147), the rest
// lose their accents.
struct EncodingCase {
  const char* name;
  std::string encoding;     // as the XML declaration names it
  std::string trackName;    // the bytes of the file
  std::string description;
  std::string tripDescription;  // what the trip holds
  std::string tripText;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

const EncodingCase kEncodings[] = {
    // "Ľadová cesta k Štrbskému plesu" and "Ťahák: žltý kôň, ďateľ, čaj; Ŕ ĺ ä ó ú í é š ť ž ň Ž".
    {"iso_8859_2", "ISO-8859-2", "\xa5" "adov\xe1 cesta k \xa9trbsk\xe9mu plesu",
     "\xab" "ah\xe1k: \xbelt\xfd k\xf4\xf2, \xef" "ate\xb5, \xe8" "aj; \xc0 \xe5 \xe4 \xf3 \xfa \xed \xe9 \xb9 \xbb \xbe \xf2 \xae",
     "Ladov\xa0 cesta k Strbs", "Tah\xa0k: zlty k\x93n, datel, caj; R l \x84 \xa2 \xa3 \xa1 \x82 s t z n Z"},
    {"latin2_alias_in_lower_case", "latin2", "\xa5" "adov\xe1 cesta", "", "Ladov\xa0 cesta", ""},
    // The same in windows-1250, with its quotes and dash: "„Ťahák“ – ..."
    {"windows_1250", "windows-1250", "\xbc" "adov\xe1 cesta k \x8atrbsk\xe9mu plesu",
     "\x84\x8d" "ah\xe1k\x93 \x96 \x9elt\xfd k\xf4\xf2, \xef" "ate\xbe, \xe8" "aj; \xc0 \xe5 \xe4 \xf3 \xfa \xed \xe9 \x9a \x9d \x9e \xf2 \x8e",
     "Ladov\xa0 cesta k Strbs", "\"Tah\xa0k\" - zlty k\x93n, datel, caj; R l \x84 \xa2 \xa3 \xa1 \x82 s t z n Z"},
    {"cp1250_alias", "CP1250", "\x8a" "trba", "", "Strba", ""},
};

class TrakgpxEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TrakgpxEncodings, AreReadAndTheirLettersBecomeCodePage437) {
  const EncodingCase& c = GetParam();
  GpxFolder folder;
  std::string gpx = "<?xml version=\"1.0\" encoding=\"" + c.encoding +
                    "\"?>\n<gpx version=\"1.1\" creator=\"GPS software\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                    "<trk><name>" + c.trackName + "</name>";
  if (!c.description.empty()) gpx += "<desc>" + c.description + "</desc>";
  gpx += "<trkseg><trkpt lat=\"48.5\" lon=\"17.5\"><time>2024-05-01T06:00:00Z</time></trkpt>"
         "<trkpt lat=\"48.6\" lon=\"17.6\"/></trkseg></trk>\n</gpx>\n";
  WriteText(folder.path / "ride.gpx", gpx);
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const TripDocument trip = ReadTrip(folder.path, "RIDE.TRP");
  EXPECT_EQ(trip.description.str(), c.tripDescription);
  EXPECT_EQ(trip.text.str(), c.tripText);
}

INSTANTIATE_TEST_SUITE_P(Files, TrakgpxEncodings, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrakgpxEncodings, AByteUnassignedInWindows1250IsMalformed) {
  GpxFolder folder;
  WriteText(folder.path / "ride.gpx",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<gpx><trk><name>A\x81</name><trkseg>"
            "<trkpt lat=\"48.5\" lon=\"17.5\"/></trkseg></trk></gpx>\n");
  ProgramRun run = RunTrakgpx(folder, {"ride.gpx", "GEO.EXE", "RIDE.TRP"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "trakgpx: ride.gpx: not well-formed XML at line 2: not well-formed (invalid token)\n");
}

}  // namespace
