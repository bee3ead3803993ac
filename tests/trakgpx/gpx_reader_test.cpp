// The GPX reader: what it takes from GPX 1.0 and 1.1 files, and what it
// leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "trakgpx/gpx_reader.h"

namespace {

// Parses a text the test expects to be readable. It uses EXPECT_TRUE because an ASSERT can stand
// only in a function that returns nothing, so after a failed parse the test goes on with whatever
// the ride holds. That is why the tests assert the number of points or waypoints before they index
// them.
GpxRide Parse(const std::string& text, const GpxSelection& selection = {}) {
  GpxRide ride;
  std::string whyNot;
  EXPECT_TRUE(ParseGpx(text, selection, &ride, &whyNot)) << whyNot;
  return ride;
}

// One way of writing the same file. The test pastes open, fileTime and close around a body that
// stays the same, so a case differs in nothing but its namespace, its prefix and the place of the
// file's time.
struct VersionCase {
  const char* name;
  std::string open;      // the gpx element's start tag
  std::string close;     // and its end tag
  std::string fileTime;  // where the file's own time stands
};

// GoogleTest finds this overload by the type of its argument, so it has to stand in the type's own
// namespace. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class GpxVersions : public ::testing::TestWithParam<VersionCase> {};

// Each item of the body has its counterpart that must not be taken: the first track point has no
// time, so the track's first time is the second point's 07:01:02, and the waypoint at 48.3 has no
// name, so one of the two is kept.
TEST_P(GpxVersions, GiveTheTrackItsTextsTimesAndWaypoints) {
  const VersionCase& c = GetParam();
  // The file's time follows the root's start tag directly, which makes it a child of gpx in the
  // 1.0 case and puts it inside metadata in the others.
  const std::string text = "<?xml version=\"1.0\"?>\n" + c.open + c.fileTime +
                           "<wpt lat=\"48.2\" lon=\"17.1\"><ele>3</ele><name>Most</name></wpt>\n"
                           "<wpt lat=\"48.3\" lon=\"17.2\"/>\n"
                           "<trk><name>Okruh</name><desc>Po hradzi</desc><trkseg>\n"
                           "<trkpt lat=\"48.1\" lon=\"17.0\"><ele>130</ele></trkpt>\n"
                           "<trkpt lat=\"48.2\" lon=\"17.05\"><time>2022-09-03T07:01:02Z</time></trkpt>\n"
                           "<trkpt lat=\"48.3\" lon=\"17.1\"><time>2022-09-03T07:05:00Z</time></trkpt>\n"
                           "</trkseg></trk>" + c.close + "\n";
  const GpxRide ride = Parse(text);
  EXPECT_EQ(ride.trackCount, 1);
  ASSERT_EQ(ride.points.size(), 3u);
  EXPECT_DOUBLE_EQ(ride.points[0].at.latitude, 48.1);
  EXPECT_DOUBLE_EQ(ride.points[0].at.longitude, 17.0);
  EXPECT_DOUBLE_EQ(ride.points[2].at.longitude, 17.1);
  EXPECT_EQ(ride.track.name, "Okruh");
  EXPECT_EQ(ride.track.description, "Po hradzi");
  EXPECT_EQ(ride.track.firstPointTime, "2022-09-03T07:01:02Z") << "the first time there is";
  // The file's time is a day after the points' times, so taking one for the other would show.
  EXPECT_EQ(ride.metadataTime, "2022-09-04T10:00:00Z");
  ASSERT_EQ(ride.waypoints.size(), 1u) << "only named waypoints";
  EXPECT_EQ(ride.waypoints[0].name, "Most");
  EXPECT_DOUBLE_EQ(ride.waypoints[0].at.latitude, 48.2);
}

// In the prefixed case both g: and the default namespace stand for the same address. The root and
// the metadata come with the prefix and the tracks without it, so the reader has to compare
// namespaces, not the names as written. The 1.1 case also has a name in its metadata, which must
// not become the track's.
const VersionCase kVersions[] = {
    {"gpx_1_1", "<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">", "</gpx>",
     "<metadata><name>x</name><time>2022-09-04T10:00:00Z</time></metadata>"},
    {"gpx_1_0", "<gpx version=\"1.0\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/0\">", "</gpx>",
     "<time>2022-09-04T10:00:00Z</time>"},
    {"no_namespace", "<gpx version=\"1.1\">", "</gpx>", "<metadata><time>2022-09-04T10:00:00Z</time></metadata>"},
    {"prefixed", "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" xmlns=\"http://www.topografix.com/GPX/1/1\">",
     "</g:gpx>", "<g:metadata><g:time>2022-09-04T10:00:00Z</g:time></g:metadata>"},
};

// GoogleTest builds the test's name from this text, so a case name must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, GpxVersions, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// Tracks are numbered from 1. The second track's latitudes run 2, 3, 4 across its two segments, so
// a lost segment or a swapped order breaks the 2 + i check, and a point of a neighbouring track
// would bring in 1 or 5.
TEST(GpxReader, TakesTheTrackAskedForWithAllItsSegmentsInOrder) {
  const std::string text =
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">"
      "<trk><name>First</name><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"
      "<trk><name>Second</name><desc>Two segments</desc>"
      "<trkseg><trkpt lat=\"2\" lon=\"2\"/><trkpt lat=\"3\" lon=\"3\"/></trkseg>"
      "<trkseg><trkpt lat=\"4\" lon=\"4\"/></trkseg></trk>"
      "<trk><name>Third</name><trkseg><trkpt lat=\"5\" lon=\"5\"/></trkseg></trk></gpx>";
  const GpxRide second = Parse(text, {RideChoice::kTrack, 2});
  EXPECT_EQ(second.trackCount, 3);
  EXPECT_EQ(second.track.name, "Second");
  EXPECT_EQ(second.track.description, "Two segments");
  ASSERT_EQ(second.points.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(second.points[i].at.latitude, 2 + i);
  // A track number past the end is no parse error: the reader succeeds with no points and still
  // counts 3 tracks, which lets the caller say how many there are.
  EXPECT_EQ(Parse(text, {RideChoice::kTrack, 4}).points.size(), 0u);
  EXPECT_EQ(Parse(text, {RideChoice::kTrack, 4}).trackCount, 3);
}

// Three tracks, the first of them empty, and two routes before them (GPX
// puts routes first), each point's latitude its number.
const char kTracksAndRoutes[] =
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">"
    "<rte><name>Empty plan</name></rte>"
    "<rte><name>Plan</name><desc>Planned</desc><rtept lat=\"11\" lon=\"1\"><name>A</name></rtept>"
    "<rtept lat=\"12\" lon=\"1\"><time>2022-09-03T07:00:00Z</time></rtept></rte>"
    "<trk><name>ACTIVE LOG</name><trkseg></trkseg></trk>"
    "<trk><name>ACTIVE LOG #2</name><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg>"
    "<trkseg><trkpt lat=\"2\" lon=\"1\"><time>2022-09-03T08:00:00Z</time></trkpt></trkseg></trk>"
    "<trk><name>ACTIVE LOG #3</name><trkseg><trkpt lat=\"3\" lon=\"1\"><time>2022-09-03T09:00:00Z</time>"
    "</trkpt></trkseg></trk></gpx>";

// What one selection should give from kTracksAndRoutes. The number is 0 and the texts are empty
// where no track or route was read, so latitudes and onRoute must have the same length but may
// both be empty.
struct ChoiceCase {
  const char* name;
  GpxSelection selection;
  std::vector<double> latitudes;  // of the points handed over, in order
  std::vector<bool> onRoute;
  int trackNumber, routeNumber;   // of the track and route read
  std::string trackName, routeName, firstTrackTime;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

// Empty tracks and routes count in the numbering, so the first track with points is number 2. With
// every track chosen, the points come from tracks 2 and 3 while number, name and first time stay
// those of track 2. Choosing an empty track gives number 0, not 1. A route's own times never show
// up as the track's first time: route 2 has one at 07:00 and the expected text is empty.
const ChoiceCase kChoices[] = {
    // The first route's points come while no track point has; the caller
    // takes the track.
    {"first_with_points", {}, {11, 12, 1, 2}, {true, true, false, false}, 2, 2, "ACTIVE LOG #2", "Plan",
     "2022-09-03T08:00:00Z"},
    {"a_track", {RideChoice::kTrack, 3}, {3}, {false}, 3, 0, "ACTIVE LOG #3", "", "2022-09-03T09:00:00Z"},
    {"an_empty_track", {RideChoice::kTrack, 1}, {}, {}, 0, 0, "", "", ""},
    {"every_track", {RideChoice::kAllTracks, 1}, {1, 2, 3}, {false, false, false}, 2, 0, "ACTIVE LOG #2", "",
     "2022-09-03T08:00:00Z"},
    {"a_route", {RideChoice::kRoute, 2}, {11, 12}, {true, true}, 0, 2, "", "Plan", ""},
    {"an_empty_route", {RideChoice::kRoute, 1}, {}, {}, 0, 0, "", "", ""},
};

class GpxRideChoices : public ::testing::TestWithParam<ChoiceCase> {};

// The counts are 3 and 2 whatever is chosen, because they cover the whole file and not just the
// part that was read.
TEST_P(GpxRideChoices, HandOverThePointsOfTheRideChosen) {
  const ChoiceCase& c = GetParam();
  const GpxRide ride = Parse(kTracksAndRoutes, c.selection);
  EXPECT_EQ(ride.trackCount, 3);
  EXPECT_EQ(ride.routeCount, 2);
  ASSERT_EQ(ride.points.size(), c.latitudes.size());
  for (std::size_t i = 0; i < ride.points.size(); ++i) {
    // The latitudes are small whole numbers, which a double holds exactly, so plain equality is
    // enough.
    EXPECT_EQ(ride.points[i].at.latitude, c.latitudes[i]) << i;
    EXPECT_EQ(ride.points[i].onRoute, c.onRoute[i]) << i;
  }
  EXPECT_EQ(ride.track.number, c.trackNumber);
  EXPECT_EQ(ride.route.number, c.routeNumber);
  EXPECT_EQ(ride.track.name, c.trackName);
  EXPECT_EQ(ride.route.name, c.routeName);
  EXPECT_EQ(ride.track.firstPointTime, c.firstTrackTime);
}

INSTANTIATE_TEST_SUITE_P(Choices, GpxRideChoices, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the first_with_points case: there the routes stand before the tracks and
// their points are handed over. Here a track point has already come, so the route's point is
// neither in points nor counted in routePoints.
TEST(GpxReader, RouteAfterTheFirstTrackPointIsNotHandedOver) {
  const GpxRide ride = Parse(
      "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"
      "<rte><rtept lat=\"11\" lon=\"1\"/></rte></gpx>");
  ASSERT_EQ(ride.points.size(), 1u);
  EXPECT_FALSE(ride.points[0].onRoute);
  EXPECT_EQ(ride.routePoints, 0u);
}

// A point's time as seconds since 1970 UTC; NaN when it has none that reads.
struct TimeCase {
  const char* written;
  double seconds;
};

// Offsets are taken off to reach UTC: 10:00 at +02:00 and 06:30 at -01:30 are both 08:00. A time
// without a zone reads as UTC. The leap second 23:59:60 gives the next midnight, 1714550400 + 16 *
// 3600 = 1714608000. The 1970 row gives a true 0, so 0 could not stand for a missing time and NaN
// does.
const TimeCase kTimes[] = {
    {"2024-05-01T08:00:00Z", 1714550400},
    {" 2024-05-01T08:00:00Z\n", 1714550400},
    {"2024-05-01T08:00:00.250Z", 1714550400.25},
    {"2024-05-01T10:00:00+02:00", 1714550400},
    {"2024-05-01T06:30:00-01:30", 1714550400},
    {"2024-05-01t08:00:00z", 1714550400},
    {"2024-05-01 08:00:00", 1714550400},
    {"1970-01-01T00:00:00Z", 0},
    {"2000-02-29T23:59:59Z", 951868799},
    {"2024-05-01T23:59:60Z", 1714608000},
    {"2023-02-29T08:00:00Z", NAN},
    {"2024-05-01T24:00:00Z", NAN},
    {"2024-05-01T08:00Z", NAN},
    {"2024-05-01", NAN},
    {"2024-05-01T08:00:00.Z", NAN},
    {"2024-05-01T08:00:00+0200", NAN},
    {"2024-05-01T08:00:00Z trailing", NAN},
    {"yesterday", NAN},
    {"", NAN},
};

TEST(GpxReader, ReadsThePointsTimesAsSeconds) {
  std::string text = "<gpx><trk><trkseg>";
  // One point for each row, in the table's order, so point i belongs to row i. A time that does
  // not read costs the point its seconds but neither the point itself nor the parse.
  for (const TimeCase& c : kTimes) text += "<trkpt lat=\"1\" lon=\"1\"><time>" + std::string(c.written) + "</time></trkpt>";
  text += "<trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>";
  const GpxRide ride = Parse(text);
  ASSERT_EQ(ride.points.size(), std::size(kTimes) + 1);
  for (std::size_t i = 0; i < std::size(kTimes); ++i) {
    // NaN is unequal even to itself, so an equality check would fail on the very rows that are
    // right.
    if (std::isnan(kTimes[i].seconds))
      EXPECT_TRUE(std::isnan(ride.points[i].seconds)) << kTimes[i].written << ": " << ride.points[i].seconds;
    else
      EXPECT_DOUBLE_EQ(ride.points[i].seconds, kTimes[i].seconds) << kTimes[i].written;
  }
  EXPECT_TRUE(std::isnan(ride.points.back().seconds)) << "a point without a time";
}

// Each misplaced point has its own latitude (9, 8 or 7), so a failure shows which one leaked in.
// The name and the point inside extensions are in the GPX namespace and are still skipped, since
// their parent is the wrong one. The track's name counts even after its segment.
TEST(GpxReader, LeavesOtherNamespacesAndMisplacedElementsAlone) {
  const std::string text =
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"http://example.com/ext\">"
      "<trkpt lat=\"9\" lon=\"9\"/>"                        // not in a track segment
      "<x:trk><x:trkseg><x:trkpt lat=\"8\" lon=\"8\"/></x:trkseg></x:trk>"
      "<trk><extensions><x:name>Not the name</x:name><name>Nor this</name></extensions>"
      "<trkseg><trkpt lat=\"1\" lon=\"2\"><name>A point's name</name>"
      "<extensions><x:time>1999-01-01T00:00:00Z</x:time><trkpt lat=\"7\" lon=\"7\"/></extensions></trkpt>"
      "</trkseg><name>Late name</name></trk></gpx>";
  const GpxRide ride = Parse(text);
  EXPECT_EQ(ride.trackCount, 1);
  ASSERT_EQ(ride.points.size(), 1u);
  EXPECT_DOUBLE_EQ(ride.points[0].at.latitude, 1);
  EXPECT_EQ(ride.track.name, "Late name");
  EXPECT_EQ(ride.track.firstPointTime, "");
}

// The name reaches the reader as plain text, an entity, a Latin-1 byte, a character reference and
// a CDATA section, and must come out as one string. The coordinates may have a plus sign and
// spaces around them.
TEST(GpxReader, ReadsCharacterReferencesCdataAndOtherEncodings) {
  const GpxRide ride = Parse(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<gpx><wpt lat=\" +48.5 \" lon=\"17\"><name>Most &amp; \xe8\x61j &#269;aj <![CDATA[<tu>]]></name></wpt>"
      "<trk><trkseg><trkpt lat=\"-33.9\" lon=\"+18.4\"/></trkseg></trk></gpx>");
  ASSERT_EQ(ride.waypoints.size(), 1u);
  // The literals are split because a hexadecimal escape runs on over any hex digit, so the a after
  // \xa8 would become part of it. The input writes that letter as \x61 for the same reason.
  EXPECT_EQ(ride.waypoints[0].name, "Most & \xc3\xa8" "aj \xc4\x8d" "aj <tu>") << "as UTF-8";
  EXPECT_DOUBLE_EQ(ride.waypoints[0].at.latitude, 48.5);
  ASSERT_EQ(ride.points.size(), 1u);
  EXPECT_DOUBLE_EQ(ride.points[0].at.longitude, 18.4);

  // UTF-16 with its byte order mark.
  const std::string ascii = "<gpx><trk><name>U16</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
  // These two bytes mark little-endian UTF-16, in which an ASCII character is its own byte
  // followed by a zero byte.
  std::string utf16 = "\xff\xfe";
  // The braces make a string of exactly two characters. Made from a C string, it would end at the
  // zero and lose it.
  for (char c : ascii) utf16 += std::string{c, '\0'};
  const GpxRide wide = Parse(utf16);
  EXPECT_EQ(wide.track.name, "U16");
  EXPECT_EQ(wide.points.size(), 1u);
}

// Going past a bound does not fail the parse. The name of 100,000 bytes is cut to 4096, and of the
// 10,003 waypoints the last 3 are counted but not kept.
TEST(GpxReader, KeepsTextsAndWaypointsOnlyUpToTheirBounds) {
  std::string text = "<gpx><trk><name>" + std::string(100000, 'n') + "</name><trkseg><trkpt lat=\"1\" lon=\"1\"/>"
                     "</trkseg></trk>";
  for (int i = 0; i < 10003; ++i) text += "<wpt lat=\"1\" lon=\"1\"><name>w</name></wpt>";
  const GpxRide ride = Parse(text + "</gpx>");
  EXPECT_EQ(ride.track.name, std::string(4096, 'n')) << "4096 bytes of a name are kept";
  EXPECT_EQ(ride.waypoints.size(), 10000u);
  EXPECT_EQ(ride.waypointsBeyondLimit, 3);
}

}  // namespace
