/*
 * Turns a fraction of work done into a percentage on standard error, printed only when it has
 * grown. RenderProgress remembers the last value shown and whether a terminal line still needs its
 * newline, which EndRenderProgress writes.
 */
#include "trakrender/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr int kLogStepPercent = 25;

}  // namespace

RenderProgress StartRenderProgress(const std::string& what) {
  RenderProgress progress;
  progress.what = what;
  progress.start = std::chrono::steady_clock::now();
  progress.terminal = isatty(STDERR_FILENO) != 0;
  return progress;
}

void ReportRenderProgress(RenderProgress& progress, double fraction) {
  if (std::chrono::steady_clock::now() - progress.start < kQuietTime) return;
  int percent = static_cast<int>(fraction * 100.0);
  if (percent > 100) percent = 100;
  // Rounds down to a quarter: 60 / 25 * 25 is 50, so 50 to 74 percent give one line.
  if (!progress.terminal) percent = percent / kLogStepPercent * kLogStepPercent;
  // shownPercent starts at -1, so 0 percent can be shown too.
  if (percent <= progress.shownPercent) return;
  if (progress.terminal) {
    std::fprintf(stderr, "\rtrakrender: %s %3d%%", progress.what.c_str(), percent);
    progress.lineOpen = true;
  } else {
    std::fprintf(stderr, "trakrender: %s %d%%\n", progress.what.c_str(), percent);
  }
  std::fflush(stderr);
  progress.shownPercent = percent;
}

void EndRenderProgress(RenderProgress& progress) {
  if (!progress.lineOpen) return;
  std::fprintf(stderr, "\rtrakrender: %s 100%%\n", progress.what.c_str());
  progress.lineOpen = false;
}
