// Speed of the drawing primitives the programs lean on most: the whole-screen
// fill, the thick track lines and the magnifier's per-pixel reads and writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/draw.h"
#include "platform/screen.h"

namespace {

// FillBox over the whole screen, alternating two colours so every pass
// really writes every pixel.
void BM_FullScreenBar(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;
    SetFillStyle(colour);
    Bar(0, 0, kMaxX, kMaxY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kScreenBytes});
}
BENCHMARK(BM_FullScreenBar)->MeasureProcessCPUTime();

// 1,000 thick lines of the length a fast mouse stroke makes, in all directions.
void BM_ThousandThickLines(benchmark::State& state) {
  SetLineStyle(LineStyle::Solid, kThickWidth);
  int colour = 0;
  for (auto _ : state) {
    SetColor(++colour);
    for (int i = 0; i < 1000; ++i) {
      int x = 30 + (i * 37) % 960;
      int y = 60 + (i * 53) % 660;
      Line(x, y, x + (i % 41) - 20, y + (i % 29) - 14);
    }
    benchmark::ClobberMemory();
  }
  SetLineStyle(LineStyle::Solid, kNormalWidth);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandThickLines)->MeasureProcessCPUTime();

// The magnifier: 40 x 40 GetPixel reads around the cursor, then 80 x 80
// PutPixel writes of the doubled view.
void BM_Magnifier(benchmark::State& state) {
  for (int y = 0; y <= kMaxY; ++y)
    for (int x = 0; x <= kMaxX; ++x) PutPixel(x, y, (x ^ y) & 0xFF);
  int cursorX = 300, cursorY = 300;
  int table[40][40];
  for (auto _ : state) {
    cursorX = cursorX == 300 ? 301 : 300;  // a move, so the view changes
    for (int column = 0; column < 40; ++column)
      for (int row = 0; row < 40; ++row) table[column][row] = GetPixel(cursorX - 19 + column, cursorY - 19 + row);
    for (int p = 1; p <= 80; ++p)
      for (int q = 1; q <= 80; ++q) PutPixel(20 + p, 660 + q, table[(p + 1) / 2 - 1][(q + 1) / 2 - 1]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Magnifier)->MeasureProcessCPUTime();

}  // namespace

// One screen for the whole run, opened and closed in main: a global holding
// it would be destroyed after the screen module's own globals (the file's
// path among them), and the screen file would stay behind.
int main(int argc, char** argv) {
  std::string whyNot;
  if (!OpenScreen(&whyNot)) {
    std::fprintf(stderr, "draw_bench: %s\n", whyNot.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseScreen();
  return 0;
}
