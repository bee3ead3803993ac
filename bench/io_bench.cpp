// The cost of showing one frame and of an idle program's polling.
//
// With a display (a desktop, or `xvfb-run -a`), BM_ShowFrame measures the
// whole way to the window: palette expansion when it changed, the indexed
// pixels converted and uploaded, the present. Without one only the expansion
// is measured. The polling benchmarks run the real pacing code on the real
// clock and report CPU time per second of wall time (getrusage) as a counter.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/poll.h"
#include "platform/screen.h"

namespace {

bool displayOpen = false;
std::string noDisplayReason;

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

void BM_ExpandPalette(benchmark::State& state) {
  uint8_t rgb6[768], rgb8[768];
  for (int i = 0; i < 768; ++i) rgb6[i] = static_cast<uint8_t>(i & 63);
  for (auto _ : state) {
    ExpandPalette(rgb6, rgb8);
    benchmark::DoNotOptimize(rgb8);
    rgb6[0] ^= 1;
  }
}
BENCHMARK(BM_ExpandPalette);

// Arg 1: the palette changes every frame (expansion included); 0: only pixels.
void BM_ShowFrame(benchmark::State& state) {
  if (!displayOpen) {
    state.SkipWithError(("no display: " + noDisplayReason).c_str());
    return;
  }
  FillScreen();
  uint8_t palette[768];
  std::memcpy(palette, PaletteEntries(), 768);
  for (auto _ : state) {
    if (state.range(0) != 0) {
      palette[0] ^= 1;
      SetPaletteEntries(palette);
    }
    ScreenPixels()[0] ^= 1;
    MarkScreenChanged();
    ShowScreen();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_IdlePolling)->Iterations(3)->Unit(benchmark::kMillisecond);

// EditLine's cursor: a pass counter that draws the block at pass 1, takes it
// away at pass 2001 and starts again after 4000; each pass polls once.
void BM_EditLineBlinkCycle(benchmark::State& state) {
  ClearScreenChanged();
  uint64_t cycles = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    uint64_t cpuStart = CpuMicroseconds();
    uint64_t start = NowMicroseconds();
    unsigned counter = 0;
    for (int pass = 0; pass < 4001 * 3; ++pass) {
      ++counter;
      if (counter == 1 || counter == 2001) {
        ScreenPixels()[100] ^= 0xFF;
        MarkScreenChanged();
      }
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
BENCHMARK(BM_EditLineBlinkCycle)->Iterations(2)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_DrawingPasses)->Iterations(2)->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseDisplay();
  CloseScreen();
  return 0;
}
