// trakgpx's export of a full trip (5,000 route elements, the origin one
// included, and 50 notes) as GPX: the whole run from the trip file to the
// GPX file, and the writing of the GPX text alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/demo_map_placement.h"
#include "support/trip/trip_file.h"
#include "trakgpx/trip_to_gpx.h"
#include "trakpic/background_program.h"

namespace fs = std::filesystem;

namespace {

// A route that winds over the drawing area in one chain, with a break every
// 500 elements, and notes along it.
TripDocument FullTrip() {
  TripDocument trip;
  ResetTrip(trip);
  trip.backgroundName = "MAP.EXE";
  trip.description = "Bench";
  trip.text = "A trip as full as the editor makes them.";
  int16_t x = 511, y = 392;
  for (int k = 2; k <= kMaxSegments; ++k) {
    const double t = static_cast<double>(k) / kMaxSegments;
    const auto toX = static_cast<int16_t>(511 + 450 * std::sin(t * 37) * std::cos(t * 5));
    const auto toY = static_cast<int16_t>(392 + 330 * std::sin(t * 23 + 1));
    if (k % 500 == 0) x = static_cast<int16_t>(x + 3);
    trip.track[k] = TrackSegment{x, toX, y, toY, 255};
    x = toX;
    y = toY;
    ++trip.segmentCount;
  }
  for (int n = 1; n <= kMaxNotes; ++n) {
    const TrackSegment& at = trip.track[n * 99];
    trip.notes[n] = Note{at.xTo, at.yTo, 255, std::string_view("Note & <more>\rsecond line"), n * 99};
    ++trip.noteCount;
  }
  return trip;
}

// A folder with the trip and its picture, the current directory of the run
// (where the trip's picture is looked for), removed at the end.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "trakgpx-export-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    const std::vector<uint8_t> program =
        MakeBackgroundProgram(ScreenPicture(kScreenBytes, 7), "MAP.EXE", GeoreferenceLine(DemoMapPlacement()));
    std::ofstream(path / "MAP.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));
    WriteTripFile(FullTrip(), (path / "FULL.TRP").string());
    fs::current_path(path);
  }
  ~BenchFolder() {
    fs::current_path(path.parent_path());
    fs::remove_all(path);
  }
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void BM_TripFileToGpxFile(benchmark::State& state) {
  Folder();
  const GpxExportRequest request{"FULL.TRP", "FULL.gpx"};
  GpxExportOutcome outcome;
  std::string whyNot;
  for (auto _ : state) {
    if (!TripToGpx(request, &outcome, &whyNot)) state.SkipWithError(whyNot.c_str());
  }
  state.counters["track_points"] = outcome.trackPoints;
  state.counters["gpx_bytes"] = static_cast<double>(fs::file_size("FULL.gpx"));
}
BENCHMARK(BM_TripFileToGpxFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GpxText(benchmark::State& state) {
  Folder();
  GpxExportOutcome outcome;
  std::string whyNot;
  if (!TripToGpx(GpxExportRequest{"FULL.TRP", "FULL.gpx"}, &outcome, &whyNot)) state.SkipWithError(whyNot.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(GpxText(outcome.written));
}
BENCHMARK(BM_GpxText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
