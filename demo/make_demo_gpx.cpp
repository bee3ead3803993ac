// Writes the demo GPS ride of the program folder: a Saturday ride over the
// lowland map (KRAJINA.EXE) as a GPS receiver would have recorded it, along
// the map's own roads: from the village on the western hills down to the
// river, north along the big lake's west shore, where it stops for lunch, to
// the church village, then east up the tributary past the pond to the last
// village. A point every few metres with the receiver's jitter, a time
// stamp on each, and named waypoints.
//
//   make_demo_gpx OUT.GPX SOUTH,WEST,NORTH,EAST
//
// The bounds are the ones KRAJINA.EXE records (trakpic --bounds), so the
// ride lies on the roads of the picture.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_maps.h"
#include "trakgpx/projection.h"

namespace {

constexpr double kMetresPerPixel = 14.7;  // of the map, with the demo bounds
constexpr double kPointSpacingMetres = 6;
constexpr double kJitterMetres = 2.5;
constexpr int kStartSecond = 7 * 3600 + 30 * 60;  // 07:30:00 UTC
constexpr const char* kDate = "2026-06-20";

struct Fix {
  Point at;  // map pixels
  int second;
};

struct Waypoint {
  Point at;
  const char* name;
};

// A repeatable receiver jitter, -1..1.
double Jitter(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return static_cast<double>(*state >> 8) / (1u << 23) - 1;
}

size_t NearestIndex(const std::vector<Point>& line, Point to) {
  size_t nearest = 0;
  for (size_t i = 1; i < line.size(); ++i)
    if (std::hypot(line[i].x - to.x, line[i].y - to.y) < std::hypot(line[nearest].x - to.x, line[nearest].y - to.y))
      nearest = i;
  return nearest;
}

// The part of a road between the points of it nearest to `from` and `to`,
// in the direction from `from` to `to`.
std::vector<Point> Stretch(const std::vector<Point>& road, Point from, Point to) {
  size_t a = NearestIndex(road, from), b = NearestIndex(road, to);
  std::vector<Point> part;
  for (size_t i = a;; i = a < b ? i + 1 : i - 1) {
    part.push_back(road[i]);
    if (i == b) break;
  }
  return part;
}

// Riding along the line: a fix every few metres, at a speed that drifts
// between about 16 and 26 km/h.
void Ride(const std::vector<Point>& line, uint32_t* noise, std::vector<Fix>* fixes, int* second) {
  double carried = 0;  // metres ridden since the last fix
  double clock = *second;
  for (size_t i = 1; i < line.size(); ++i) {
    const Point a = line[i - 1], b = line[i];
    const double metres = std::hypot(b.x - a.x, b.y - a.y) * kMetresPerPixel;
    for (double along = kPointSpacingMetres - carried; along <= metres; along += kPointSpacingMetres) {
      const double t = along / metres;
      const double speed = (21 + 5 * std::sin(clock / 400)) / 3.6;  // metres a second
      clock += kPointSpacingMetres / speed;
      const double jitter = kJitterMetres / kMetresPerPixel;
      fixes->push_back({{a.x + (b.x - a.x) * t + jitter * Jitter(noise), a.y + (b.y - a.y) * t + jitter * Jitter(noise)},
                        static_cast<int>(clock)});
    }
    carried = std::fmod(carried + metres, kPointSpacingMetres);
  }
  *second = static_cast<int>(clock);
}

// Standing still: a fix every ten seconds, wandering a few metres.
void Stop(Point at, int seconds, uint32_t* noise, std::vector<Fix>* fixes, int* second) {
  const double jitter = 1.5 * kJitterMetres / kMetresPerPixel;
  for (int s = 10; s <= seconds; s += 10)
    fixes->push_back({{at.x + jitter * Jitter(noise), at.y + jitter * Jitter(noise)}, *second + s});
  *second += seconds;
}

std::string Time(int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", kDate, second / 3600 % 24, second / 60 % 60, second % 60);
  return text;
}

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", value);
  return text;
}

std::string Position(const Georeference& map, Point at) {
  const GpxPoint position = PositionAtScreen(map, {at.x, at.y});
  return "lat=\"" + Degrees(position.latitude) + "\" lon=\"" + Degrees(position.longitude) + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_demo_gpx OUT.GPX SOUTH,WEST,NORTH,EAST\n");
    return 2;
  }
  // The map's own pixels stand for the screen: the bounds are its edges.
  Georeference map;
  std::string whyNot;
  if (!ParseBounds(argv[2], MapProjection::kWebMercator, &map.bounds, &whyNot)) {
    std::fprintf(stderr, "make_demo_gpx: %s\n", whyNot.c_str());
    return 2;
  }
  map.width = kLowlandWidth;
  map.height = kLowlandHeight;

  const LowlandRoadMap roads = LowlandRoads();
  const std::vector<Point>& v = roads.villages;
  const std::vector<Point>& toTheHills = roads.sideRoads[2];  // from village 4 out west past village 9
  const std::vector<Point>& upTheTributary = roads.sideRoads[0];
  const std::vector<Point> west = Stretch(toTheHills, v[9], v[4]);
  const std::vector<Point> shore = Stretch(roads.mainRoad, v[4], v[2]);
  const std::vector<Point> east = Stretch(upTheTributary, v[2], v[7]);
  // Lunch where the shore road comes nearest to the lake's middle.
  const size_t lunch = NearestIndex(shore, roads.bigLake);

  std::vector<Fix> fixes;
  uint32_t noise = 20260620;
  int second = kStartSecond;
  Ride(west, &noise, &fixes, &second);
  Ride({shore.begin(), shore.begin() + static_cast<long>(lunch) + 1}, &noise, &fixes, &second);
  Stop(shore[lunch], 45 * 60, &noise, &fixes, &second);
  Ride({shore.begin() + static_cast<long>(lunch), shore.end()}, &noise, &fixes, &second);
  Ride(east, &noise, &fixes, &second);

  const Waypoint waypoints[] = {
      {v[9], "\xc5\xa0tart: Lipov\xc3\xa1"},                                   // Start: Lipova
      {shore[lunch], "Obed pri jazere"},
      {v[2], "Kostol v Brode"},
      {upTheTributary[NearestIndex(upTheTributary, roads.smallLake)], "Rybn\xc3\xadk"},  // Rybnik
      {v[7], "Cie\xc4\xbe"},                                                   // Ciel
  };

  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"TRAK demo\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <metadata><name>Jazero</name><time>" + Time(kStartSecond) + "</time></metadata>\n";
  for (const Waypoint& waypoint : waypoints)
    gpx += "  <wpt " + Position(map, waypoint.at) + "><name>" + waypoint.name + "</name></wpt>\n";
  gpx += "  <trk>\n    <name>K jazeru a k rybn\xc3\xadku</name>\n"
         "    <desc>Sobotn\xc3\xbd v\xc3\xbdlet z Lipovej dolu k rieke, popri jazere s obedom na brehu, cez Brod "
         "a \xc3\xba" "dol\xc3\xadm potoka okolo rybn\xc3\xadka a\xc5\xbe do Hornej Vsi.</desc>\n"
         "    <type>cycling</type>\n    <trkseg>\n";
  for (const Fix& fix : fixes)
    gpx += "      <trkpt " + Position(map, fix.at) + "><time>" + Time(fix.second) + "</time></trkpt>\n";
  gpx += "    </trkseg>\n  </trk>\n</gpx>\n";

  std::ofstream out(argv[1], std::ios::binary);
  out << gpx;
  if (!out.flush()) {
    std::fprintf(stderr, "make_demo_gpx: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
