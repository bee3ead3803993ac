// The progress of a long render on standard error: nothing for the first
// second, so short work stays quiet; then on a terminal a percentage
// rewritten in place, elsewhere (a log) a line at each quarter.
#pragma once

#include <chrono>
#include <string>

struct RenderProgress {
  std::string what;  // e.g. "VYLET.TRP -> vylet.gif"
  std::chrono::steady_clock::time_point start;
  bool terminal = false;
  int shownPercent = -1;
  bool lineOpen = false;  // a terminal line waits for its end
};

RenderProgress StartRenderProgress(const std::string& what);
// fraction: 0..1 of the whole work.
void ReportRenderProgress(RenderProgress& progress, double fraction);
// Ends a terminal line that shows a percentage.
void EndRenderProgress(RenderProgress& progress);
