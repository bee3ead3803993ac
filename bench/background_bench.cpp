// A whole-screen repaint by the background picture program (RunBackground of
// a sample picture: the interpreter, the program, and its copy onto the
// shared screen), next to a plain copy of the screen's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/shared/background.h"
#include "tests/harness/temp_folder.h"

namespace {

// Runs in a fresh copy of the program folder (a test folder under TMPDIR),
// with the shared screen open.
struct ProgramFolderRun {
  TempFolder temp{"trak-bench"};
  std::filesystem::path previous = std::filesystem::current_path();
  ProgramFolderRun() {
    std::filesystem::copy(TRAK_PROGRAM_DIR, temp.path, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(temp.path);
    std::string whyNot;
    if (!OpenScreen(&whyNot)) std::abort();
  }
  ~ProgramFolderRun() {
    CloseScreen();
    std::filesystem::current_path(previous);
  }
};

void BM_RunBackground(benchmark::State& state) {
  ProgramFolderRun run;
  for (auto _ : state) {
    RunBackground("KRAJINA.EXE");
    benchmark::DoNotOptimize(ScreenPixels()[500 * kScreenWidth + 500]);
  }
}
// The work is the child's (the interpreter and dd): the time that counts is
// the real one; the CPU column is this process's, every thread of it.
BENCHMARK(BM_RunBackground)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PlainScreenCopy(benchmark::State& state) {
  std::vector<uint8_t> from(kScreenBytes, 7);
  std::vector<uint8_t> to(kScreenBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
