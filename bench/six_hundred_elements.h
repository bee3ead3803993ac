// render_bench's ride, shared by the benchmarks of trakrender's outputs: 600
// short strokes round the demo map, as the editor records a ride drawn with
// the mouse, and ten notes along it.
#pragma once

#include <cmath>
#include <string_view>

#include "support/trip/trip_document.h"

inline TripDocument SixHundredElements() {
  TripDocument trip;
  trip.backgroundName = "KRAJINA.EXE";
  trip.segmentCount = 600;
  double x = 180, y = 570;
  for (int k = 2; k <= 600; ++k) {
    const double heading = k / 60.0;
    TrackSegment& element = trip.track[k];
    element.xFrom = static_cast<int16_t>(x);
    element.yFrom = static_cast<int16_t>(y);
    x += 7 * std::cos(heading);
    y -= 5 * std::sin(heading);
    element.xTo = static_cast<int16_t>(x);
    element.yTo = static_cast<int16_t>(y);
    element.colour = 224;
  }
  for (int n = 1; n <= 10; ++n) {
    Note& note = trip.notes[++trip.noteCount];
    note = Note{static_cast<int16_t>(trip.track[n * 60].xFrom + 10), static_cast<int16_t>(trip.track[n * 60].yFrom),
                253, std::string_view("Obed pri\rjazere"), n * 60};
  }
  trip.description = "Okolo jazera";
  trip.tripDate = {2026, 6, 14};
  return trip;
}
