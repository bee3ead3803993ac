// The progress line of long work, on standard error: on a terminal a
// percentage rewritten in place, elsewhere (a build log) a line at each
// quarter. Nothing is shown for work that ends within about half a second
// on a terminal or two seconds elsewhere, so ordinary runs stay quiet.
#pragma once

#include <chrono>
#include <string>

struct Progress {
  std::string what;                              // e.g. "KRAJINA.EXE"
  std::chrono::steady_clock::time_point start;
  bool terminal = false;
  double stageStart = 0.0;                       // this stage's share of the whole work
  double stageShare = 1.0;
  int shownPercent = -1;
  bool lineOpen = false;                         // a terminal line waits for its newline
  std::chrono::steady_clock::time_point lastShown;
};

Progress StartProgress(const std::string& what);
// The following reports cover [start, start + share) of the whole work.
void BeginProgressStage(Progress* progress, double start, double share);
// fraction: 0..1 of the current stage.
void ReportProgress(Progress* progress, double fraction);
// Closes a terminal line that shows a percentage.
void EndProgress(Progress* progress);
