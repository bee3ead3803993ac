// The GPX reader: what it takes from GPX 1.0 and 1.1 files, and what it
// leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "trakgpx/gpx_reader.h"

namespace {

GpxRide Parse(const std::string& text, int track = 1) {
  GpxRide ride;
  std::string whyNot;
  EXPECT_TRUE(ParseGpx(text, track, &ride, &whyNot)) << whyNot;
  return ride;
}

struct VersionCase {
  const char* name;
  std::string open;      // the gpx element's start tag
  std::string close;     // and its end tag
  std::string fileTime;  // where the file's own time stands
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class GpxVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GpxVersions, GiveTheTrackItsTextsTimesAndWaypoints) {
  const VersionCase& c = GetParam();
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
  EXPECT_DOUBLE_EQ(ride.points[0].latitude, 48.1);
  EXPECT_DOUBLE_EQ(ride.points[0].longitude, 17.0);
  EXPECT_DOUBLE_EQ(ride.points[2].longitude, 17.1);
  EXPECT_EQ(ride.trackName, "Okruh");
  EXPECT_EQ(ride.trackDescription, "Po hradzi");
  EXPECT_EQ(ride.firstPointTime, "2022-09-03T07:01:02Z") << "the first time there is";
  EXPECT_EQ(ride.metadataTime, "2022-09-04T10:00:00Z");
  ASSERT_EQ(ride.waypoints.size(), 1u) << "only named waypoints";
  EXPECT_EQ(ride.waypoints[0].name, "Most");
  EXPECT_DOUBLE_EQ(ride.waypoints[0].at.latitude, 48.2);
}

const VersionCase kVersions[] = {
    {"gpx_1_1", "<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">", "</gpx>",
     "<metadata><name>x</name><time>2022-09-04T10:00:00Z</time></metadata>"},
    {"gpx_1_0", "<gpx version=\"1.0\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/0\">", "</gpx>",
     "<time>2022-09-04T10:00:00Z</time>"},
    {"no_namespace", "<gpx version=\"1.1\">", "</gpx>", "<metadata><time>2022-09-04T10:00:00Z</time></metadata>"},
    {"prefixed", "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" xmlns=\"http://www.topografix.com/GPX/1/1\">",
     "</g:gpx>", "<g:metadata><g:time>2022-09-04T10:00:00Z</g:time></g:metadata>"},
};

INSTANTIATE_TEST_SUITE_P(Files, GpxVersions, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GpxReader, TakesTheTrackAskedForWithAllItsSegmentsInOrder) {
  const std::string text =
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">"
      "<trk><name>First</name><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"
      "<trk><name>Second</name><desc>Two segments</desc>"
      "<trkseg><trkpt lat=\"2\" lon=\"2\"/><trkpt lat=\"3\" lon=\"3\"/></trkseg>"
      "<trkseg><trkpt lat=\"4\" lon=\"4\"/></trkseg></trk>"
      "<trk><name>Third</name><trkseg><trkpt lat=\"5\" lon=\"5\"/></trkseg></trk></gpx>";
  const GpxRide second = Parse(text, 2);
  EXPECT_EQ(second.trackCount, 3);
  EXPECT_EQ(second.trackName, "Second");
  EXPECT_EQ(second.trackDescription, "Two segments");
  ASSERT_EQ(second.points.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(second.points[i].latitude, 2 + i);
  EXPECT_EQ(Parse(text, 4).points.size(), 0u);
  EXPECT_EQ(Parse(text, 4).trackCount, 3);
}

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
  EXPECT_DOUBLE_EQ(ride.points[0].latitude, 1);
  EXPECT_EQ(ride.trackName, "Late name");
  EXPECT_EQ(ride.firstPointTime, "");
}

TEST(GpxReader, ReadsCharacterReferencesCdataAndOtherEncodings) {
  const GpxRide ride = Parse(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<gpx><wpt lat=\" +48.5 \" lon=\"17\"><name>Most &amp; \xe8\x61j &#269;aj <![CDATA[<tu>]]></name></wpt>"
      "<trk><trkseg><trkpt lat=\"-33.9\" lon=\"+18.4\"/></trkseg></trk></gpx>");
  ASSERT_EQ(ride.waypoints.size(), 1u);
  EXPECT_EQ(ride.waypoints[0].name, "Most & \xc3\xa8" "aj \xc4\x8d" "aj <tu>") << "as UTF-8";
  EXPECT_DOUBLE_EQ(ride.waypoints[0].at.latitude, 48.5);
  ASSERT_EQ(ride.points.size(), 1u);
  EXPECT_DOUBLE_EQ(ride.points[0].longitude, 18.4);

  // UTF-16 with its byte order mark.
  const std::string ascii = "<gpx><trk><name>U16</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
  std::string utf16 = "\xff\xfe";
  for (char c : ascii) utf16 += std::string{c, '\0'};
  const GpxRide wide = Parse(utf16);
  EXPECT_EQ(wide.trackName, "U16");
  EXPECT_EQ(wide.points.size(), 1u);
}

TEST(GpxReader, KeepsTextsAndWaypointsOnlyUpToTheirBounds) {
  std::string text = "<gpx><trk><name>" + std::string(100000, 'n') + "</name><trkseg><trkpt lat=\"1\" lon=\"1\"/>"
                     "</trkseg></trk>";
  for (int i = 0; i < 10003; ++i) text += "<wpt lat=\"1\" lon=\"1\"><name>w</name></wpt>";
  const GpxRide ride = Parse(text + "</gpx>");
  EXPECT_EQ(ride.trackName, std::string(4096, 'n')) << "4096 bytes of a name are kept";
  EXPECT_EQ(ride.waypoints.size(), 10000u);
  EXPECT_EQ(ride.waypointsBeyondLimit, 3);
}

}  // namespace
