// The progress line as a user reads it on standard error: in a log a line at
// each quarter, on a terminal one line rewritten in place and closed at the
// end, and nothing at all while the work is within its quiet time.
#include "support/files/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

const ProgressPacing kAtOnce{milliseconds(0), milliseconds(0), milliseconds(0)};

// What standard error shows for these reports, then the end.
std::string ShownFor(Progress progress, const std::vector<double>& fractions) {
  testing::internal::CaptureStderr();
  for (double fraction : fractions) ReportProgress(&progress, fraction);
  EndProgress(&progress);
  return testing::internal::GetCapturedStderr();
}

Progress Started(bool terminal, const ProgressPacing& pacing = kAtOnce) {
  Progress progress = StartProgress("trakpic: making MAPA.EXE", pacing);
  progress.terminal = terminal;
  return progress;
}

TEST(ProgressLine, InALogEachQuarterIsOneLine) {
  EXPECT_EQ(ShownFor(Started(false), {0.0, 0.1, 0.26, 0.3, 0.5, 0.74, 0.99, 1.0, 1.2}),
            "trakpic: making MAPA.EXE 0%\n"
            "trakpic: making MAPA.EXE 25%\n"
            "trakpic: making MAPA.EXE 50%\n"
            "trakpic: making MAPA.EXE 75%\n"
            "trakpic: making MAPA.EXE 100%\n");
}

TEST(ProgressLine, OnATerminalOneLineIsRewrittenAndClosed) {
  EXPECT_EQ(ShownFor(Started(true), {0.05, 0.05, 0.421, 1.0}),
            "\rtrakpic: making MAPA.EXE   5%"
            "\rtrakpic: making MAPA.EXE  42%"
            "\rtrakpic: making MAPA.EXE 100%"
            "\rtrakpic: making MAPA.EXE 100%\n");
}

TEST(ProgressLine, ShortWorkShowsNothing) {
  const ProgressPacing quiet{milliseconds(60000), milliseconds(60000), milliseconds(0)};
  EXPECT_EQ(ShownFor(Started(false, quiet), {0.3, 0.6, 1.0}), "");
  EXPECT_EQ(ShownFor(Started(true, quiet), {0.3, 0.6, 1.0}), "") << "no line is left open either";
}

TEST(ProgressLine, ATerminalLineChangesNoMoreOftenThanItsRefresh) {
  const ProgressPacing slow{milliseconds(0), milliseconds(0), milliseconds(60000)};
  EXPECT_EQ(ShownFor(Started(true, slow), {0.1, 0.2}), "") << "the first update comes a refresh after the start";
  Progress progress = Started(true, slow);
  progress.lastShown -= std::chrono::minutes(2);
  EXPECT_EQ(ShownFor(progress, {0.1, 0.2, 0.9}),
            "\rtrakpic: making MAPA.EXE  10%"
            "\rtrakpic: making MAPA.EXE 100%\n");
}

}  // namespace
