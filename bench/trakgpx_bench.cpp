// trakgpx on a 100,000-point ride (about eight hours at a point every
// 0.3 s, some 8 MB of GPX with times and heights): the whole run from the
// GPX file to the trip file, and its two big steps alone, reading the GPX
// and shaping the route. CPU time is counted over every thread of the
// process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/demo_map_placement.h"
#include "trakgpx/gpx_to_trip.h"
#include "trakgpx/projection.h"
#include "trakgpx/route_shape.h"
#include "trakpic/background_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRidePoints = 100000;

// A ride that wanders over the whole picture with a receiver's jitter.
std::string RideGpx() {
  const Georeference picture = DemoMapPlacement();
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Bench</name><trkseg>\n";
  uint32_t noise = 99;
  char line[200];
  for (int i = 0; i < kRidePoints; ++i) {
    const double t = static_cast<double>(i) / kRidePoints;
    noise = noise * 1664525u + 1013904223u;
    const double jitter = (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * 3;
    const ScreenSpot spot{511 + 430 * std::sin(t * 37) * std::cos(t * 5) + jitter,
                          392 + 300 * std::sin(t * 23 + 1) + jitter};
    const GpxPoint at = PositionAtScreen(picture, spot);
    const int second = i * 3 / 10;
    std::snprintf(line, sizeof line,
                  "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>2026-06-20T%02d:%02d:%02dZ</time></trkpt>\n",
                  at.latitude, at.longitude, 300 + 50 * std::sin(t * 11), 6 + second / 3600, second / 60 % 60,
                  second % 60);
    gpx += line;
  }
  return gpx + "</trkseg></trk>\n</gpx>\n";
}

// A folder with the ride and its picture, removed at the end of the run.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "trakgpx-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    std::ofstream(path / "ride.gpx", std::ios::binary) << RideGpx();
    const Georeference picture = DemoMapPlacement();
    const std::vector<uint8_t> program =
        MakeBackgroundProgram(ScreenPicture(kScreenBytes, 7), "MAP.EXE", GeoreferenceLine(picture));
    std::ofstream(path / "MAP.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));
  }
  ~BenchFolder() { fs::remove_all(path); }
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void BM_GpxFileToTripFile(benchmark::State& state) {
  GpxRequest request;
  request.gpxPath = (Folder().path / "ride.gpx").string();
  request.picturePath = (Folder().path / "MAP.EXE").string();
  request.tripPath = (Folder().path / "RIDE.TRP").string();
  GpxOutcome outcome;
  std::string whyNot;
  for (auto _ : state) {
    if (!GpxToTrip(request, &outcome, &whyNot)) state.SkipWithError(whyNot.c_str());
  }
  state.counters["segments"] = outcome.made.trip.segmentCount - 1;
  state.counters["tolerance_px"] = outcome.made.tolerance;
}
BENCHMARK(BM_GpxFileToTripFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadGpx(benchmark::State& state) {
  const std::string path = (Folder().path / "ride.gpx").string();
  GpxRide ride;
  std::string whyNot;
  for (auto _ : state) {
    if (!ReadGpxFile(path, GpxSelection{}, &ride, &whyNot)) state.SkipWithError(whyNot.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ShapeRoute(benchmark::State& state) {
  GpxRide ride;
  std::string whyNot;
  ReadGpxFile((Folder().path / "ride.gpx").string(), GpxSelection{}, &ride, &whyNot);
  const Georeference picture = DemoMapPlacement();
  std::vector<ScreenSpot> spots;
  for (const GpxRidePoint& point : ride.points) spots.push_back(ProjectToScreen(picture, point.at));
  for (auto _ : state) benchmark::DoNotOptimize(ShapeRoute(spots));
}
BENCHMARK(BM_ShapeRoute)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
