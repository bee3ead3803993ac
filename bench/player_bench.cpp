// The cost of one playback step with the panel on: the status line, the
// magnifier, the marker's box put back and saved, the thick line, the ring
// and rulers and the notes of the element; without the frame the playback
// waits after it, so this is what a step takes of the machine.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw.h"
#include "platform/screen.h"
#include "player/playback.h"
#include "player/player_state.h"

namespace {

struct ScreenForBenchmarks {
  ScreenForBenchmarks() {
    std::string whyNot;
    OpenScreen(&whyNot);
  }
  ~ScreenForBenchmarks() { CloseScreen(); }
};
ScreenForBenchmarks screen;

// A 600-element route of short strokes over a busy picture, with 50 notes
// spread along it.
void SetUpTrip() {
  for (int y = 0; y <= kMaxY; ++y)
    for (int x = 0; x <= kMaxX; ++x) PutPixel(x, y, (x * 7 + y * 13) & 0xFF);
  InitPlayerState();
  trip = TripDocument{};
  trip.fileName = "BENCH.TRP";
  trip.segmentCount = 600;
  for (int k = 2; k <= 600; ++k) {
    TrackSegment& element = trip.track[k];
    element.xFrom = static_cast<int16_t>(100 + (k * 3) % 800);
    element.yFrom = static_cast<int16_t>(100 + (k * 7) % 550);
    element.xTo = static_cast<int16_t>(element.xFrom + 5);
    element.yTo = static_cast<int16_t>(element.yFrom + 4);
    element.colour = 224;
  }
  trip.noteCount = 50;
  for (int n = 1; n <= 50; ++n) trip.notes[n] = Note{static_cast<int16_t>(200 + n * 10), 400, 253, std::string_view("Obed pri\rjazere"), n * 12};
}

// A full step refreshes the status line and the magnifier; the quiet step of
// jumps and the Shift keys does neither.
void BM_Step(benchmark::State& state, bool full) {
  SetUpTrip();
  player.currentElement = 1;
  for (auto _ : state) {
    player.currentElement = player.currentElement % 600 + 1;
    DrawStep(full);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Step, full_panel_on, true)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Step, quiet, false)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
