// Saving a full trip through the editor's write step, SaveTrip: the messages
// on the message bar, the trip file written to a temporary file, synced and
// renamed over the old one, the folder synced, and the size looked up.
// Headless, in a fresh folder on the disk the program folder is on.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/editor_state.h"
#include "editor/save_trip.h"
#include "platform/screen.h"

namespace {

const bool headless = setenv("TRAK_HEADLESS", "1", 1) == 0;

// A trip as full as it gets: 5000 track elements and 50 notes of 50
// characters, over a background name of 12.
void FillTrip() {
  ResetTrip(trip);
  trip.fileName = "PLNY.TRP";
  trip.backgroundName = "KRAJINA1.EXE";
  trip.segmentCount = kMaxSegments;
  for (int i = 2; i <= kMaxSegments; ++i)
    trip.track[i] = TrackSegment{static_cast<int16_t>(i % 1000), static_cast<int16_t>(i % 1000 + 3),
                                 static_cast<int16_t>(i % 700), static_cast<int16_t>(i % 700 + 2),
                                 static_cast<uint8_t>(i)};
  trip.noteCount = kMaxNotes;
  for (int j = 1; j <= kMaxNotes; ++j) {
    Note& note = trip.notes[j];
    note.x = static_cast<int16_t>(20 * j);
    note.y = static_cast<int16_t>(10 * j);
    note.colour = 253;
    note.text = std::string(50, static_cast<char>('A' + j % 26));
    note.anchor = 100 * j;
  }
  trip.distanceKm = 1234;
  trip.description = std::string(20, 'p');
  trip.text = std::string(200, 't');
}

struct SaveFolder {
  std::string folder;
  std::string before;
  SaveFolder() {
    char here[4096];
    if (!headless || getcwd(here, sizeof here) == nullptr) std::abort();
    before = here;
    folder = std::string(TRAK_PROGRAM_DIR) + "/../trak-save-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
    std::string whyNot;
    if (!OpenScreen(&whyNot)) std::abort();
    InitEditorState();
    FillTrip();
  }
  ~SaveFolder() {
    CloseScreen();
    unlink((folder + "/PLNY.TRP").c_str());
    if (chdir(before.c_str()) != 0 || rmdir(folder.c_str()) != 0) std::abort();
  }
};

void BM_SaveFullTrip(benchmark::State& state) {
  SaveFolder saving;
  for (auto _ : state) {
    editor.saved = false;
    if (!SaveTrip()) state.SkipWithError("the trip could not be written");
    benchmark::DoNotOptimize(editor.saved);
  }
  // 364 + 5 + 9 x 5000 bytes, rounded up to 60, and 50 notes of 60.
  state.SetBytesProcessed(state.iterations() * 48420);
}
BENCHMARK(BM_SaveFullTrip)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
