/*
 * Shows how far long work has come, on standard error. StartProgress notes the time and whether a
 * terminal is listening, BeginProgressStage sets which part of the whole the next fractions cover,
 * and ReportProgress decides whether a report is worth printing. EndProgress finishes a line left
 * open on a terminal.
 */
#include "trakpic/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTerminalQuietTime = std::chrono::milliseconds(500);
constexpr auto kLogQuietTime = std::chrono::seconds(2);
constexpr auto kTerminalRefresh = std::chrono::milliseconds(100);
constexpr int kLogStepPercent = 25;

}  // namespace

Progress StartProgress(const std::string& what) {
  Progress progress;
  progress.what = what;
  progress.start = Clock::now();
  progress.lastShown = progress.start;
  progress.terminal = isatty(STDERR_FILENO) != 0;
  return progress;
}

void BeginProgressStage(Progress* progress, double start, double share) {
  progress->stageStart = start;
  progress->stageShare = share;
  ReportProgress(progress, 0.0);
}

void ReportProgress(Progress* progress, double fraction) {
  // With stageStart 0.5 and stageShare 0.25, a fraction of 0.5 gives 0.625, shown as 62.
  int percent = static_cast<int>((progress->stageStart + progress->stageShare * fraction) * 100.0);
  if (percent > 100) percent = 100;
  Clock::time_point now = Clock::now();
  if (progress->terminal) {
    if (now - progress->start < kTerminalQuietTime || now - progress->lastShown < kTerminalRefresh ||
        percent == progress->shownPercent)
      return;
    std::fprintf(stderr, "\rtrakpic: making %s %3d%%", progress->what.c_str(), percent);
    std::fflush(stderr);
    progress->lineOpen = true;
  } else {
    if (now - progress->start < kLogQuietTime) return;
    // Rounds down to a quarter: 60 / 25 * 25 is 50. As shownPercent starts at -1, a first line of
    // 0% can appear.
    int step = percent / kLogStepPercent * kLogStepPercent;
    if (step <= progress->shownPercent) return;
    std::fprintf(stderr, "trakpic: making %s %d%%\n", progress->what.c_str(), step);
    percent = step;
  }
  progress->shownPercent = percent;
  progress->lastShown = now;
}

void EndProgress(Progress* progress) {
  // Set only once a percentage was printed on a terminal, so quiet runs and logs get nothing here.
  if (progress->lineOpen) {
    std::fprintf(stderr, "\rtrakpic: making %s 100%%\n", progress->what.c_str());
    progress->lineOpen = false;
  }
}
