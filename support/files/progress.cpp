/*
 * Reports progress on standard error, paced by the caller's settings: one line rewritten in place
 * on a terminal, a line per 25 percent step elsewhere. StartProgress sets the clock,
 * ReportProgress may be called often and mostly stays silent, and EndProgress closes an open
 * terminal line.
 */
#include "support/files/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLogStepPercent = 25;

}  // namespace

Progress StartProgress(const std::string& label, const ProgressPacing& pacing) {
  Progress progress;
  progress.label = label;
  progress.pacing = pacing;
  progress.start = Clock::now();
  progress.lastShown = progress.start;
  progress.terminal = isatty(STDERR_FILENO) != 0;
  return progress;
}

void ReportProgress(Progress* progress, double fraction) {
  int percent = static_cast<int>(fraction * 100.0);
  if (percent > 100) percent = 100;
  const Clock::time_point now = Clock::now();
  if (progress->terminal) {
    if (now - progress->start < progress->pacing.quietOnTerminal ||
        now - progress->lastShown < progress->pacing.terminalRefresh || percent == progress->shownPercent)
      return;
    // The \r returns to the line's start, and the fixed width lets each number cover the last.
    std::fprintf(stderr, "\r%s %3d%%", progress->label.c_str(), percent);
    std::fflush(stderr);
    progress->lineOpen = true;
  } else {
    if (now - progress->start < progress->pacing.quietInLog) return;
    // Integer division rounds down to a step: 60 gives 50. A jump from 20 to 80 prints 75 alone.
    const int step = percent / kLogStepPercent * kLogStepPercent;
    if (step <= progress->shownPercent) return;
    std::fprintf(stderr, "%s %d%%\n", progress->label.c_str(), step);
    percent = step;
  }
  progress->shownPercent = percent;
  progress->lastShown = now;
}

void EndProgress(Progress* progress) {
  // Only terminal output opens a line, so a log gets no closing one, and a second call does
  // nothing.
  if (!progress->lineOpen) return;
  std::fprintf(stderr, "\r%s 100%%\n", progress->label.c_str());
  progress->lineOpen = false;
}
