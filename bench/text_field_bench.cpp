// One pass of the editor's one-line text field with a key: the key handled,
// the field drawn again (its box blanked, the text written) and the cursor
// block drawn. Headless, so a pass costs its work only and the frame it
// would show is not waited for. Each call types 12 keys that leave the text
// as it was, then Enter: 13 passes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "editor/text_fields.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// Before anything asks whether the run is headless.
const bool headless = setenv("TRAK_HEADLESS", "1", 1) == 0;

constexpr int kPassesPerCall = 13;

struct OpenScreenForBench {
  OpenScreenForBench() {
    std::string whyNot;
    if (!headless || !OpenScreen(&whyNot)) std::abort();
    SetTextStyle(Font::Default, kHorizontal, 1);
  }
  ~OpenScreenForBench() { CloseScreen(); }
};

std::string KeysThatLeaveTheText() {
  std::string keys;
  for (int i = 0; i < 6; ++i) keys += "a\b";
  return keys + "\r";
}

void EditLinePasses(benchmark::State& state, int x, int y, const std::string& initial) {
  OpenScreenForBench screen;
  const std::string keys = KeysThatLeaveTheText();
  for (auto _ : state) {
    DropTypedKeys();
    PushKeyCodes(keys);
    std::string result = EditLine(static_cast<int16_t>(x), static_cast<int16_t>(y), 253, initial);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kPassesPerCall);
}

// The distance field: a short number.
void BM_EditLinePass_Distance(benchmark::State& state) { EditLinePasses(state, 226, 30, "42"); }
BENCHMARK(BM_EditLinePass_Distance)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The accompanying text field with 200 characters: it has overflowed to
// x 10, and most of its text runs past the screen's edge.
void BM_EditLinePass_LongText(benchmark::State& state) { EditLinePasses(state, 322, 50, std::string(200, 'x')); }
BENCHMARK(BM_EditLinePass_LongText)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
