// Writes the GPX reader fuzzer's seed corpus: small GPX documents of the
// kinds devices and apps write (1.1 with metadata, waypoints and several
// segments, 1.0, namespaced extensions, a handheld's tracks with an empty
// first one, a planner's routes, ISO-8859-2 and windows-1250, UTF-16, '>'
// inside comments, attribute values, CDATA and the document type
// declaration) and a few refused ones.
//   make_gpx_corpus FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gpx_corpus FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::string track =
      "<trk><name>Ride</name><desc>Long \xc3\xa1 desc</desc><trkseg>"
      "<trkpt lat=\"48.5\" lon=\"17.5\"><ele>130</ele><time>2024-05-01T08:00:00Z</time></trkpt>"
      "<trkpt lat=\"48.51\" lon=\"17.52\"/><trkpt lat=\"48.2\" lon=\"17.9\"/></trkseg>"
      "<trkseg><trkpt lat=\"47.9\" lon=\"16.9\"/><trkpt lat=\"48.7\" lon=\"17.1\"/></trkseg></trk>";
  const std::string seeds[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
      "<metadata><time>2024-05-01T07:00:00Z</time></metadata>"
      "<wpt lat=\"48.5\" lon=\"17.5\"><name>Most \xc4\x8d</name></wpt><wpt lat=\"48.6\" lon=\"17.6\"/>" +
          track + track + "</gpx>",
      "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\"><time>2001-01-01T00:00:00Z</time>" + track +
          "</gpx>",
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"http://example.com/x\"><trk><extensions><x:a>"
      "<trkpt lat=\"1\" lon=\"1\"/></x:a></extensions><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"><extensions>"
      "<x:hr>120</x:hr></extensions></trkpt></trkseg></trk></gpx>",
      "<!DOCTYPE gpx [<!ENTITY a \"aaaa\">]><gpx><trk><name>&a;</name></trk></gpx>",
      // '>', quotes and brackets inside the tokens whose length is bounded.
      "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx SYSTEM \"x]>'.dtd\" [<!ATTLIST gpx creator CDATA \"a]>'b\">"
      "<!-- ] > ' \" --><?trak ] > ?>]>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><!-- a > b ' \" < -->"
      "<?trak a > b ?><trk><name><![CDATA[a > ]] b <]]></name><trkseg><trkpt lat=\"48.5\" lon=\"17.5\" "
      "note=\"a > b '\"/><trkpt lat=\"48.6\" lon=\"17.6\" note='a > \"'/></trkseg></trk></gpx>",
      "<gpx><trk><trkseg><trkpt lat=\"91\" lon=\"0\"/></trkseg></trk></gpx>",
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"eTrex 30\"><trk><name>ACTIVE LOG</name><trkseg>"
      "</trkseg></trk><trk><name>ACTIVE LOG #2</name><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"><time>"
      "2024-05-01T08:00:00Z</time></trkpt><trkpt lat=\"48.6\" lon=\"17.6\"><time>2024-05-01T08:10:00.5+02:00"
      "</time></trkpt></trkseg></trk></gpx>",
      "<gpx version=\"1.1\" creator=\"Planner\"><rte><name>Plan</name><rtept lat=\"48.5\" lon=\"17.5\"><name>A"
      "</name></rtept><rtept lat=\"48.6\" lon=\"17.6\"/></rte></gpx>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><gpx><trk><name>\xa9trba \xb5</name><trkseg>"
      "<trkpt lat=\"48.5\" lon=\"17.5\"/></trkseg></trk></gpx>",
      "<?xml version=\"1.0\" encoding=\"windows-1250\"?><gpx><trk><name>\x8atrba \x84\xbe\x93</name><trkseg>"
      "<trkpt lat=\"48.5\" lon=\"17.5\"/></trkseg></trk></gpx>",
  };
  int number = 0;
  for (const std::string& seed : seeds)
    std::ofstream(folder / ("seed-" + std::to_string(++number) + ".gpx"), std::ios::binary) << seed;
  // The same first seed in UTF-16, little-endian, with its byte order mark.
  std::string wide = "\xff\xfe";
  for (char c : "<gpx><trk><trkseg><trkpt lat=\"48.5\" lon=\"17.5\"/></trkseg></trk></gpx>")
    if (c != '\0') wide += std::string{c, '\0'};
  std::ofstream(folder / "seed-utf16.gpx", std::ios::binary) << wide;
  return 0;
}
