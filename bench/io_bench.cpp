// The cost of showing frames and of an idle program's polling, as CPU time of
// the whole process (every thread: a GL driver renders on threads of its own).
//
// With a display (a desktop, or `xvfb-run -a`), the frame benchmarks measure
// the whole way to the window: palette expansion when it changed, the indexed
// pixels converted, scaled and presented. Without one only the expansion is
// measured. The pacing benchmarks run the real pacing code on the real clock
// and report CPU time per second of wall time as a percentage of one core.
//
// Counters: cpu_ms_per_frame (process CPU of one frame), cpu_percent_of_a_core
// (process CPU over wall time while paced, or for ShowFrame what 60 such
// frames a second would cost).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input_source.h"
#include "platform/keyboard.h"
#include "platform/poll.h"
#include "platform/screen.h"

namespace {

bool displayOpen = false;
std::string noDisplayReason;

// User and system time of every thread of the process.
uint64_t CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto micros = [](const timeval& t) { return uint64_t(t.tv_sec) * 1000000 + uint64_t(t.tv_usec); };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

void FillScreen() {
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) & 63);
  SetPaletteEntries(palette);
  for (int i = 0; i < kScreenBytes; ++i) ScreenPixels()[i] = static_cast<uint8_t>(i * 13 / 7);
}

// What changes from one frame to the next.
enum Change {
  kMarker = 0,       // a 31 x 31 box moves by a pixel (the player's marker)
  kTextCell = 1,     // one 8 x 8 character cell (a blinking text cursor)
  kWholeScreen = 2,  // every pixel (a new picture)
  kPalette = 3,      // every colour, no pixel
};

void ChangeScreen(int change, uint64_t frame) {
  uint8_t* pixels = ScreenPixels();
  switch (change) {
    case kMarker: {
      int left = 100 + static_cast<int>(frame % 800);
      for (int y = 300; y < 331; ++y) std::memset(pixels + y * kScreenWidth + left, int(frame & 0xFF), 31);
      break;
    }
    case kTextCell:
      for (int y = 500; y < 508; ++y)
        for (int x = 600; x < 608; ++x) pixels[y * kScreenWidth + x] ^= 0xFF;
      break;
    case kWholeScreen:
      for (int i = 0; i < kScreenBytes; ++i) pixels[i] = static_cast<uint8_t>(pixels[i] + 1);
      break;
    case kPalette: {
      uint8_t palette[768];
      std::memcpy(palette, PaletteEntries(), 768);
      for (uint8_t& level : palette) level = static_cast<uint8_t>((level + 1) & 63);
      SetPaletteEntries(palette);
      break;
    }
  }
  MarkScreenChanged();
}

const char* ChangeName(int change) {
  constexpr const char* kNames[] = {"marker", "text_cell", "whole_screen", "palette"};
  return kNames[change];
}

void BM_ExpandPalette(benchmark::State& state) {
  uint8_t rgb6[768], rgb8[768];
  for (int i = 0; i < 768; ++i) rgb6[i] = static_cast<uint8_t>(i & 63);
  for (auto _ : state) {
    ExpandPalette(rgb6, rgb8);
    benchmark::DoNotOptimize(rgb8);
    rgb6[0] ^= 1;
  }
}
BENCHMARK(BM_ExpandPalette)->MeasureProcessCPUTime();

// The frame benchmarks need the window; each starts from a full screen and
// names its kind of change.
bool StartFrames(benchmark::State& state) {
  if (!displayOpen) {
    state.SkipWithError(("no display: " + noDisplayReason).c_str());
    return false;
  }
  state.SetLabel(ChangeName(static_cast<int>(state.range(0))));
  FillScreen();
  ShowScreen();
  return true;
}

// One frame shown at once, back to back, for each kind of change.
void BM_ShowFrame(benchmark::State& state) {
  if (!StartFrames(state)) return;
  uint64_t frames = 0;
  uint64_t cpuStart = CpuMicroseconds();
  for (auto _ : state) {
    ChangeScreen(static_cast<int>(state.range(0)), frames++);
    ShowScreen();
  }
  double cpuMs = double(CpuMicroseconds() - cpuStart) / 1000.0 / double(std::max<uint64_t>(frames, 1));
  state.counters["cpu_ms_per_frame"] = cpuMs;
  state.counters["cpu_percent_of_a_core"] = cpuMs * 60.0 / 10.0;
}
BENCHMARK(BM_ShowFrame)
    ->DenseRange(kMarker, kPalette)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// A screen that changes on every pass, paced as the programs are (one frame
// per change, about 60 a second), for two seconds of real time a round.
void BM_PacedFrames(benchmark::State& state) {
  if (!StartFrames(state)) return;
  uint64_t frames = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    uint64_t cpuStart = CpuMicroseconds();
    uint64_t start = NowMicroseconds();
    while (NowMicroseconds() - start < 2000000) {
      ChangeScreen(static_cast<int>(state.range(0)), frames++);
      KeyPressed();
      for (int flag = 0; flag < 4; ++flag) KeyboardFlags();
    }
    wall += NowMicroseconds() - start;
    cpu += CpuMicroseconds() - cpuStart;
  }
  state.counters["frames_per_second"] = double(frames) * 1e6 / double(wall);
  state.counters["cpu_ms_per_frame"] = double(cpu) / 1000.0 / double(frames);
  state.counters["cpu_percent_of_a_core"] = 100.0 * double(cpu) / double(wall);
}
BENCHMARK(BM_PacedFrames)
    ->Arg(kMarker)
    ->Arg(kWholeScreen)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An idle program: nothing but polls, for one second of real time a round.
void BM_IdlePolling(benchmark::State& state) {
  ClearScreenChanged();
  uint64_t polls = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    uint64_t cpuStart = CpuMicroseconds();
    uint64_t start = NowMicroseconds();
    while (NowMicroseconds() - start < 1000000) {
      KeyPressed();
      ++polls;
    }
    wall += NowMicroseconds() - start;
    cpu += CpuMicroseconds() - cpuStart;
  }
  state.counters["cpu_percent_of_a_core"] = 100.0 * double(cpu) / double(wall);
  state.counters["polls_per_second"] = double(polls) * 1e6 / double(wall);
  state.counters["slice_us_effective"] = double(wall) / double(polls);
}
BENCHMARK(BM_IdlePolling)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// EditLine's cursor: a pass counter that draws the block at pass 1, takes it
// away at pass 2001 and starts again after 4000; each pass polls once. The
// block is one character cell; the rest of the screen stays.
void BM_EditLineBlinkCycle(benchmark::State& state) {
  ClearScreenChanged();
  uint64_t cycles = 0, cpu = 0, wall = 0, frames = 0;
  for (auto _ : state) {
    uint64_t cpuStart = CpuMicroseconds();
    uint64_t start = NowMicroseconds();
    unsigned counter = 0;
    for (int pass = 0; pass < 4001 * 3; ++pass) {
      ++counter;
      if (counter == 1 || counter == 2001) ChangeScreen(kTextCell, frames++);
      if (counter > 4000) counter = 0;
      KeyPressed();
    }
    wall += NowMicroseconds() - start;
    cpu += CpuMicroseconds() - cpuStart;
    cycles += 3;
  }
  state.counters["seconds_per_blink"] = double(wall) / 1e6 / double(cycles);
  state.counters["cpu_percent_of_a_core"] = 100.0 * double(cpu) / double(wall);
}
BENCHMARK(BM_EditLineBlinkCycle)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Drawing every pass, as playback at speed 1 does: one frame each.
void BM_DrawingPasses(benchmark::State& state) {
  uint64_t passes = 0, wall = 0;
  for (auto _ : state) {
    uint64_t start = NowMicroseconds();
    for (int pass = 0; pass < 120; ++pass) {
      ScreenPixels()[200 + pass] ^= 0xFF;
      MarkScreenChanged();
      KeyPressed();
      for (int flag = 0; flag < 4; ++flag) KeyboardFlags();
    }
    wall += NowMicroseconds() - start;
    passes += 120;
  }
  state.counters["passes_per_second"] = double(passes) * 1e6 / double(wall);
}
BENCHMARK(BM_DrawingPasses)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  if (!OpenScreen(&whyNot)) return 1;
  displayOpen = OpenDisplay("io bench", &noDisplayReason);
  // The first frames map the window and warm the renderer up; the idle
  // figures are for a program that has been running a while.
  FillScreen();
  MarkScreenChanged();
  PollInput();
  Delay(500);
  benchmark::AddCustomContext("present_path", displayOpen ? WindowPresentPath() : "no window");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseDisplay();
  CloseScreen();
  return 0;
}
