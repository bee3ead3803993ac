// trakrender on a 600-element trip over a demo map: the finished pass as a
// PNG, and the replay (one frame an element, 601 frames) as an animated GIF
// with and without the player's panel, as a frame folder, as MP4 and WebM
// videos (next to the ffmpeg program encoding the folder's frames), and as a
// web page, also of a 4,999-element trip. Headless and in process, as the
// command runs; the CPU time is that of every thread, and the output's size
// (a folder's files together) is reported beside it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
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
    case OutputKind::Mp4: return "ride.mp4";
    case OutputKind::WebM: return "ride.webm";
    case OutputKind::WebPage: return "ride.html";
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
// A ride of 4,999 elements (the most a trip holds, the origin element
// being the 5,000th) that winds over the whole picture and stays on it.
TripDocument LongestRide() {
  TripDocument trip = SixHundredElements();
  trip.segmentCount = kMaxSegments;
  for (int k = 2; k <= kMaxSegments; ++k) {
    const double t = k / 40.0;
    TrackSegment& element = trip.track[k];
    auto at = [](double u, int16_t* x, int16_t* y) {
      *x = static_cast<int16_t>(512 + 420 * std::sin(u * 0.37) * std::cos(u * 0.05));
      *y = static_cast<int16_t>(384 + 300 * std::sin(u * 0.23 + 1));
    };
    at(t, &element.xFrom, &element.yFrom);
    at(t + 1 / 40.0, &element.xTo, &element.yTo);
    element.colour = static_cast<uint8_t>(224 + k / 500);
  }
  return trip;
}

// The page of the longest trip, beside the trip's PNG (png_bytes): a page
// is meant to stay within 1.5 times that plus 100 KB.
void BM_WebPageOfTheLongestTrip(benchmark::State& state) {
  BenchFolder folder;
  if (!WriteTripFile(LongestRide(), "LONG.TRP")) std::abort();
  RenderRequest request;
  request.tripPaths = {"LONG.TRP"};
  request.outputPath = "long.png";
  request.kind = OutputKind::Png;
  std::string summary, whyNot;
  if (!RenderToOutput(request, &summary, &whyNot)) state.SkipWithError(whyNot.c_str());
  state.counters["png_bytes"] = OutputBytes("long.png");
  request.outputPath = "long.html";
  request.kind = OutputKind::WebPage;
  request.panel = true;
  for (auto _ : state) {
    if (!RenderToOutput(request, &summary, &whyNot)) state.SkipWithError(whyNot.c_str());
  }
  state.counters["output_bytes"] = OutputBytes("long.html");
}

// The ffmpeg program making the same video from the frame folder's PNG
// files, as one would without trakrender's videos: its own CPU time
// (child_cpu_ms, user and system) beside the real time.
double ChildCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void BM_FfmpegFromTheFrames(benchmark::State& state, const std::string& codec, const std::string& output) {
  BenchFolder folder;
  RenderRequest request;
  request.tripPaths = {"RIDE.TRP"};
  request.outputPath = "ride/";
  request.kind = OutputKind::FrameFolder;
  request.elementsPerFrame = 1;
  std::string summary, whyNot;
  if (!RenderToOutput(request, &summary, &whyNot)) state.SkipWithError(whyNot.c_str());
  const std::string command = "ffmpeg -v error -y -framerate 30 -i ride/frame-%05d.png -c:v " + codec +
                              " -pix_fmt yuv420p -movflags +faststart " + output;
  double childMilliseconds = 0;
  for (auto _ : state) {
    const double before = ChildCpuMilliseconds();
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    childMilliseconds += ChildCpuMilliseconds() - before;
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(childMilliseconds, benchmark::Counter::kAvgIterations);
  state.counters["output_bytes"] = OutputBytes(output);
}

BENCHMARK_CAPTURE(BM_Render, png, OutputKind::Png, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, png_panel, OutputKind::Png, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, gif, OutputKind::Gif, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, gif_panel, OutputKind::Gif, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, frame_folder, OutputKind::FrameFolder, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, frame_folder_panel, OutputKind::FrameFolder, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, mp4, OutputKind::Mp4, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, webm, OutputKind::WebM, false)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FfmpegFromTheFrames, mp4, "libx264", "ffmpeg.mp4")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FfmpegFromTheFrames, webm, "libvpx-vp9", "ffmpeg.webm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, web_page, OutputKind::WebPage, true)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPageOfTheLongestTrip)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
