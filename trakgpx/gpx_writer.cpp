/*
 * Builds a whole GPX document as one string in memory and touches no file. GpxText appends its
 * parts in the order the GPX 1.1 schema prescribes, metadata, waypoints, then the track, and
 * closes the gpx element that kGpxHead leaves open. Free text goes through TextElement and so
 * through XmlEscaped, while positions come from Degrees and need no escaping.
 */
#include "trakgpx/gpx_writer.h"

#include <charconv>

#include "platform/code_page_437.h"

namespace {

constexpr const char* kGpxHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"trakgpx\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";

// The characters XML 1.0 allows in a document.
bool XmlAllows(char32_t c) {
  // The gaps between the ranges are the other control characters, the surrogates D800 to DFFF, and
  // FFFE and FFFF.
  return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Degrees with 7 decimals, whatever the locale.
std::string Degrees(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 7);
  std::string written(text, error == std::errc() ? end : text);
  // A value such as -0.00000001 rounds to zero but keeps its sign, which is taken off so that zero
  // is written one way.
  if (written == "-0.0000000") written.erase(0, 1);
  return written;
}

std::string PositionAttributes(const GpxPoint& at) {
  return "lat=\"" + Degrees(at.latitude) + "\" lon=\"" + Degrees(at.longitude) + "\"";
}

// <element>text</element> on a line of its own, nothing for an empty text.
std::string TextElement(const std::string& indent, const char* element, const std::string& text) {
  if (text.empty()) return "";
  return indent + "<" + element + ">" + XmlEscaped(text) + "</" + element + ">\n";
}

}  // namespace

std::string XmlEscaped(const std::string& utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // The loop has no step of its own: NextCodePoint has to move the index on, past malformed
    // bytes too, or the loop would not end.
    const char32_t c = NextCodePoint(utf8, at);
    switch (c) {
      case U'&': escaped += "&amp;"; break;
      case U'<': escaped += "&lt;"; break;
      case U'>': escaped += "&gt;"; break;
      case U'"': escaped += "&quot;"; break;
      // A reader would take a bare carriage return for a line feed.
      case U'\r': escaped += "&#13;"; break;
      default:
        if (XmlAllows(c)) AppendUtf8(escaped, c);
    }
  }
  return escaped;
}

std::string GpxText(const GpxTrackFile& file) {
  std::string gpx = kGpxHead;
  if (!file.time.empty()) gpx += "  <metadata>\n" + TextElement("    ", "time", file.time) + "  </metadata>\n";
  // A waypoint with an empty name still gets its element and position, only without a name inside.
  for (const GpxWaypoint& waypoint : file.waypoints)
    gpx += "  <wpt " + PositionAttributes(waypoint.at) + ">\n" + TextElement("    ", "name", waypoint.name) +
           "  </wpt>\n";
  gpx += "  <trk>\n" + TextElement("    ", "name", file.trackName) + TextElement("    ", "desc", file.trackDescription);
  for (const std::vector<GpxPoint>& segment : file.segments) {
    gpx += "    <trkseg>\n";
    for (const GpxPoint& point : segment) gpx += "      <trkpt " + PositionAttributes(point) + "/>\n";
    gpx += "    </trkseg>\n";
  }
  return gpx + "  </trk>\n</gpx>\n";
}
