// The progress line of long work in the companion programs, on standard
// error: on a terminal a percentage rewritten in place, elsewhere (a build
// log) a line at each quarter. Nothing is shown until the work has gone on
// for the pacing's quiet time, so ordinary runs stay quiet.
#pragma once

#include <chrono>
#include <string>

struct ProgressPacing {
  std::chrono::milliseconds quietOnTerminal{0};
  std::chrono::milliseconds quietInLog{0};
  std::chrono::milliseconds terminalRefresh{0};  // the least time between two updates of the line
};

struct Progress {
  std::string label;  // what the line starts with, e.g. "trakpic: making KRAJINA.EXE"
  ProgressPacing pacing;
  std::chrono::steady_clock::time_point start;
  bool terminal = false;  // standard error is a terminal
  int shownPercent = -1;
  bool lineOpen = false;  // a terminal line waits for its newline
  std::chrono::steady_clock::time_point lastShown;
};

Progress StartProgress(const std::string& label, const ProgressPacing& pacing);
// fraction: 0..1 of the whole work.
void ReportProgress(Progress* progress, double fraction);
// Closes a terminal line that shows a percentage.
void EndProgress(Progress* progress);
