// The editor's two drawing paths: one drawing pass of the main loop (the box
// under the cursor put back, a track step, the box saved, the cursor, the
// magnifier, the segment appended, the status line), and one whole-screen
// redraw over a demo picture with the sample trip's route and notes.
// Headless, so a pass costs its drawing only and no frame is waited for.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/redraw.h"
#include "platform/screen.h"
#include "support/trip/trip_file.h"

namespace {

// Before anything asks whether the run is headless.
const bool headless = setenv("TRAK_HEADLESS", "1", 1) == 0;

// A fresh copy of the program folder as the current directory, the shared
// screen open, and the editor on the sample trip over its demo picture.
struct EditorOnSampleTrip {
  std::string folder;
  std::string before;
  EditorOnSampleTrip() {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) std::abort();
    before = here;
    char pattern[] = "/tmp/trak-bench-XXXXXX";
    folder = mkdtemp(pattern);
    std::string copy = std::string("cp -a '") + TRAK_PROGRAM_DIR + "/.' '" + folder + "'";
    if (!headless || std::system(copy.c_str()) != 0 || chdir(folder.c_str()) != 0) std::abort();
    std::string whyNot;
    if (!OpenScreen(&whyNot)) std::abort();
    InitEditorState();
    ResetTrip(trip);
    trip.fileName = "VYLET.TRP";
    ReadTripFile(trip, trip.fileName);
    RedrawScreen();
  }
  ~EditorOnSampleTrip() {
    CloseScreen();
    if (chdir(before.c_str()) != 0) std::abort();
    std::string remove = "rm -rf '" + folder + "'";
    if (std::system(remove.c_str()) != 0) std::abort();
  }
};

// A stroke drawn to and fro over the map, 7 pixels a step, as a quick hand
// draws; the track is emptied again before it fills up.
void BM_DrawingPass(benchmark::State& state) {
  EditorOnSampleTrip editing;
  editor.drawingOn = true;
  int step = 0;
  for (auto _ : state) {
    const int along = step++ % 120;
    const int offset = along < 60 ? along : 120 - along;
    editor.cursorX = static_cast<int16_t>(300 + 7 * offset);
    editor.cursorY = static_cast<int16_t>(400 + 3 * offset);
    DrawingPass();
    if (trip.segmentCount > kMaxSegments - 10) trip.segmentCount = 1;
    benchmark::DoNotOptimize(ScreenPixels()[400 * kScreenWidth + 300]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawingPass)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// RedrawScreen: the picture program run through the command interpreter,
// then the frame, icons, title line, palette column, magnifier, status line,
// details, the 177-element route and its notes, and the cursor box saved.
void BM_RedrawScreen(benchmark::State& state) {
  EditorOnSampleTrip editing;
  for (auto _ : state) {
    RedrawScreen();
    benchmark::DoNotOptimize(ScreenPixels()[500 * kScreenWidth + 500]);
  }
}
BENCHMARK(BM_RedrawScreen)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
