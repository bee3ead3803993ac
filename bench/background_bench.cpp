// A whole-screen repaint by the background picture program (RunBackground of
// a sample picture: the interpreter, the program, and its copy onto the
// shared screen), next to a plain copy of the screen's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/shared/background.h"

namespace {

// Runs in a fresh copy of the program folder, with the shared screen open.
struct ProgramFolderRun {
  std::string folder;
  ProgramFolderRun() {
    char pattern[] = "/tmp/trak-bench-XXXXXX";
    folder = mkdtemp(pattern);
    std::string copy = std::string("cp -a '") + TRAK_PROGRAM_DIR + "/.' '" + folder + "'";
    if (std::system(copy.c_str()) != 0 || chdir(folder.c_str()) != 0) std::abort();
    std::string whyNot;
    if (!OpenScreen(&whyNot)) std::abort();
  }
  ~ProgramFolderRun() {
    CloseScreen();
    std::string remove = "rm -rf '" + folder + "'";
    if (std::system(remove.c_str()) != 0) std::abort();
  }
};

void BM_RunBackground(benchmark::State& state) {
  ProgramFolderRun run;
  for (auto _ : state) {
    RunBackground("KRAJINA.EXE");
    benchmark::DoNotOptimize(ScreenPixels()[500 * kScreenWidth + 500]);
  }
}
BENCHMARK(BM_RunBackground)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainScreenCopy(benchmark::State& state) {
  std::vector<uint8_t> from(kScreenBytes, 7);
  std::vector<uint8_t> to(kScreenBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
