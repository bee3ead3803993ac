// Writes a long GPS ride and the georeferenced picture it lies on, for
// measuring trakgpx from the command line (trakgpx_long_ride.sh): a tour of
// many days recorded at a point a second, riding some ten hours a day along
// a wandering road over the whole demo map (about 18 km/h) and standing
// still through the night, with a receiver's jitter of a few metres on every
// point, a height and a time stamp.
//
//   make_long_ride OUT.gpx MAP.EXE POINTS
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/demo_map_placement.h"
#include "trakgpx/projection.h"
#include "trakpic/background_program.h"

namespace {

constexpr double kMetresPerPixel = 14.7;  // of the demo map's bounds on the screen
constexpr double kSpeedMetres = 5;        // a second
constexpr double kJitterMetres = 3;
constexpr int kRidingSeconds = 10 * 3600;
constexpr int kDaySeconds = 24 * 3600;

// A repeatable receiver jitter, -1..1.
double Jitter(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return static_cast<double>(*state >> 8) / (1u << 23) - 1;
}

// The civil date of a day counted from 1970-01-01.
void CivilDate(long days, int* year, int* month, int* day) {
  days += 719468;
  const long era = days / 146097;
  const long dayOfEra = days - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long shifted = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  *month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2));
}

// Where the road is after `metres` of it: a curve that wanders over the map
// and comes back on itself only now and then (371 pixels long, on the
// average, for each unit of t).
ScreenSpot RoadAt(double metres) {
  const double t = metres / kMetresPerPixel / 371;
  return {511 + 440 * std::sin(t * 1.7) * std::cos(t * 0.31), 392 + 310 * std::sin(t * 1.13 + 1) * std::cos(t * 0.17)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_long_ride OUT.gpx MAP.EXE POINTS\n");
    return 2;
  }
  const long points = std::atol(argv[3]);
  const Georeference picture = DemoMapPlacement();
  const std::vector<uint8_t> program =
      MakeBackgroundProgram(ScreenPicture(kScreenBytes, 7), "MAP.EXE", GeoreferenceLine(picture));
  std::ofstream(argv[2], std::ios::binary)
      .write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"make_long_ride\" "
             "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Long tour</name><trkseg>\n",
             out);
  const long startDay = 20624;  // 2026-06-20
  const int startSecond = 6 * 3600;
  uint32_t noise = 7;
  double ridden = 0;
  for (long i = 0; i < points; ++i) {
    const long clock = startSecond + i;
    if (clock % kDaySeconds >= startSecond && clock % kDaySeconds < startSecond + kRidingSeconds)
      ridden += kSpeedMetres;
    const ScreenSpot road = RoadAt(ridden);
    const double jitter = kJitterMetres / kMetresPerPixel;
    const GpxPoint at =
        PositionAtScreen(picture, {road.x + jitter * Jitter(&noise), road.y + jitter * Jitter(&noise)});
    int year = 0, month = 0, day = 0;
    CivilDate(startDay + clock / kDaySeconds, &year, &month, &day);
    const long second = clock % kDaySeconds;
    std::fprintf(out,
                 "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>%04d-%02d-%02dT%02ld:%02ld:%02ldZ</time>"
                 "</trkpt>\n",
                 at.latitude, at.longitude, 300 + 40 * std::sin(ridden / 5000), year, month, day, second / 3600,
                 second / 60 % 60, second % 60);
  }
  std::fputs("</trkseg></trk>\n</gpx>\n", out);
  return std::fclose(out) == 0 ? 0 : 1;
}
