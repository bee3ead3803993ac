// Writes the sample trip of the program folder with our own trip writer: a
// ride over KRAJINA.EXE along its roads, round the lake and back north, with
// two notes and its details. The route is cut into short steps, as the
// editor's cursor records a ride drawn with the mouse.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "support/trip/trip_file.h"

namespace {

struct Point {
  int x;
  int y;
};

constexpr uint8_t kRouteColour = 224;

const Point kWaypoints[] = {
    {180, 572}, {260, 590}, {330, 610}, {440, 632}, {400, 560}, {340, 470}, {330, 420},
    {355, 330}, {420, 250}, {485, 172}, {560, 230}, {635, 287}, {740, 270}, {820, 285},
};

void AddSegment(TripDocument& trip, Point from, Point to) {
  TrackSegment& segment = trip.track[++trip.segmentCount];
  segment.xFrom = static_cast<int16_t>(from.x);
  segment.xTo = static_cast<int16_t>(to.x);
  segment.yFrom = static_cast<int16_t>(from.y);
  segment.yTo = static_cast<int16_t>(to.y);
  segment.colour = kRouteColour;
}

void AddNote(TripDocument& trip, Point at, const std::string& text) {
  Note& note = trip.notes[++trip.noteCount];
  note.x = static_cast<int16_t>(at.x);
  note.y = static_cast<int16_t>(at.y);
  note.colour = 253;
  note.text = text;
  note.anchor = trip.segmentCount;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_trip OUT.TRP\n");
    return 1;
  }
  TripDocument trip;
  trip.backgroundName = "KRAJINA.EXE";
  trip.segmentCount = 1;  // the all-zero origin element
  trip.creationStamp = {2026, 6, 14, 8, 30, 0};
  trip.tripDate = {2026, 6, 14};
  trip.distanceKm = 42;
  trip.description = "Okolo jazera";
  trip.text = "Pekny vylet z dediny na zapade popri rieke k jazeru, obed pri vode a potom cez sedlo na sever az k doline.";

  AddNote(trip, {150, 540}, "Start\rDomov");
  Point at = kWaypoints[0];
  for (std::size_t i = 1; i < std::size(kWaypoints); ++i) {
    Point to = kWaypoints[i];
    int steps = static_cast<int>(std::ceil(std::hypot(to.x - at.x, to.y - at.y) / 7.0));
    Point from = at;
    for (int step = 1; step <= steps; ++step) {
      Point next{at.x + (to.x - at.x) * step / steps, at.y + (to.y - at.y) * step / steps};
      AddSegment(trip, from, next);
      from = next;
    }
    at = to;
    if (i == 5) AddNote(trip, {230, 470}, "Obed pri\rjazere");
  }

  if (!WriteTripFile(trip, argv[1])) {
    std::fprintf(stderr, "make_sample_trip: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
