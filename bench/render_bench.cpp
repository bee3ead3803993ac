// trakrender on a 600-element trip over a demo map: the finished pass as a
// PNG, and the replay (one frame an element, 601 frames) as an animated GIF
// with and without the player's panel, and as a frame folder. Headless and
// in process, as the command runs; the CPU time is that of every thread, and
// the output's size (a folder's files together) is reported beside it.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/six_hundred_elements.h"
#include "support/trip/trip_file.h"
#include "trakrender/render.h"

namespace fs = std::filesystem;

namespace {

// A copy of the program folder with the trip, as the current directory.
struct BenchFolder {
  fs::path before = fs::current_path();
  fs::path folder;
  BenchFolder() {
    char pattern[] = "/tmp/trak-render-bench-XXXXXX";
    folder = mkdtemp(pattern);
    fs::copy(TRAK_PROGRAM_DIR, folder, fs::copy_options::recursive);
    fs::current_path(folder);
    if (!WriteTripFile(SixHundredElements(), "RIDE.TRP")) std::abort();
  }
  ~BenchFolder() {
    fs::current_path(before);
    fs::remove_all(folder);
  }
};

std::string OutputName(OutputKind kind) {
  switch (kind) {
    case OutputKind::Png: return "ride.png";
    case OutputKind::Gif: return "ride.gif";
    case OutputKind::FrameFolder: return "ride/";
    default: return "ride";
  }
}

double OutputBytes(const fs::path& path) {
  if (!fs::is_directory(path)) return static_cast<double>(fs::file_size(path));
  double bytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) bytes += static_cast<double>(entry.file_size());
  return bytes;
}

void BM_Render(benchmark::State& state, OutputKind kind, bool panel) {
  BenchFolder folder;
  RenderRequest request;
  request.tripPaths = {"RIDE.TRP"};
  request.outputPath = OutputName(kind);
  request.kind = kind;
  request.panel = panel;
  request.elementsPerFrame = 1;
  std::string summary, whyNot;
  for (auto _ : state) {
    if (!RenderToOutput(request, &summary, &whyNot)) state.SkipWithError(whyNot.c_str());
    state.PauseTiming();
    const double bytes = OutputBytes(request.outputPath);
    state.counters["output_bytes"] = bytes;
    // A frame folder is made new each time.
    if (kind == OutputKind::FrameFolder) fs::remove_all(request.outputPath);
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_Render, png, OutputKind::Png, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, png_panel, OutputKind::Png, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, gif, OutputKind::Gif, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, gif_panel, OutputKind::Gif, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, frame_folder, OutputKind::FrameFolder, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, frame_folder_panel, OutputKind::FrameFolder, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
