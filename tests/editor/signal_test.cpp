// Signals that end the editor: SIGTERM, SIGHUP and SIGINT keep unsaved work in
// a recovery trip before they end it, and Ctrl-C sent while a picture program
// runs waits until the picture has ended instead of being lost.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// TEST.EXE as a picture program that counts its runs in RUNS and, in run
// `signalAt`, sends the signal to the editor that started it, then after a
// moment notes in PAINTED that it carried on, and paints colour 120.
void WriteSignallingPicture(const fs::path& folder, int signalAt, const std::string& signal) {
  std::string program = "# \xff signalling picture\n"
                        "n=$(( $(cat RUNS 2>/dev/null || echo 0) + 1 )); echo $n > RUNS\n"
                        "if [ $n = " + std::to_string(signalAt) + " ]; then kill -" + signal +
                        " $PPID; sleep 0.3; echo $n > PAINTED; fi\n"
                        "exec dd if=\"$0\" of=\"$TRAK_SCREEN\" bs=4096 skip=1 count=192 conv=notrunc 2>/dev/null\n";
  program.resize(4096, '#');
  program += std::string(1024 * 768, '\x78');
  const fs::path path = folder / "TEST.EXE";
  std::ofstream(path, std::ios::binary) << program;
  chmod(path.c_str(), 0755);
}

// A new trip, one segment drawn (unsaved), then R repaints the picture: its
// second run.
std::string DrawThenRepaint() {
  return NewTripOnTestPicture() + "key Space\nwait 300\n" + MoveBy(40, 0) + "key Space\nwait 300\nkey r\nwait 500\n";
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(EndingSignals, UnsavedWorkIsKeptInARecoveryTripThatReplacesNothing) {
  // The same trip saved with F6 in a run of its own: the recovery trip holds
  // the same bytes.
  EditorFolder saving;
  WriteSignallingPicture(saving.path, 99, "TERM");
  EditorRun saved = RunEditor(saving, DrawThenRepaint() + "key F6\nwait 300\nkey ctrl+F10\n");
  ASSERT_EQ(saved.run.exitCode, 0) << saved.run.err;
  const std::string savedBytes = FileBytes(saving.path / "NONAME.TRP");
  ASSERT_GT(savedBytes.size(), 378u) << "a segment was drawn";

  struct Case {
    std::string signal;
    int number;
    bool recoveryBefore;  // RECOV001.TRP is there already
    std::string keptIn;
  };
  const Case cases[] = {
      {"TERM", SIGTERM, false, "RECOV001.TRP"},
      {"HUP", SIGHUP, true, "RECOV002.TRP"},
      {"INT", SIGINT, false, "RECOV001.TRP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    EditorFolder folder;
    WriteSignallingPicture(folder.path, 2, c.signal);
    if (c.recoveryBefore) std::ofstream(folder.path / "RECOV001.TRP") << "not ours";
    std::set<std::string> expected = NamesIn(folder.path);
    EditorRun run = RunEditor(folder, DrawThenRepaint() + "key ctrl+F10\n");
    EXPECT_EQ(run.run.signal, c.number) << run.run.err;
    EXPECT_EQ(run.run.err, "TRAKO.EXE: ended by SIG" + c.signal + ", the unsaved trip is kept in " + c.keptIn + "\n");
    EXPECT_EQ(FileBytes(folder.path / c.keptIn), savedBytes);
    if (c.recoveryBefore) {
      EXPECT_EQ(FileBytes(folder.path / "RECOV001.TRP"), "not ours");
    }
    // Nothing else is left: no temporary, no screen file.
    expected.insert({c.keptIn, "RUNS"});
    if (c.number == SIGINT) expected.insert("PAINTED");
    EXPECT_EQ(NamesIn(folder.path), expected);
  }
}

TEST(EndingSignals, CtrlCWhileAPictureRunsWaitsForItsEndThenEndsTheEditor) {
  // Nothing unsaved at the first picture: the editor ends by the signal as
  // soon as the picture has ended (it carried on and noted it), and writes
  // no recovery trip.
  for (const auto& [signal, number] : {std::pair<std::string, int>{"INT", SIGINT}, {"TERM", SIGTERM}}) {
    SCOPED_TRACE(signal);
    EditorFolder folder;
    WriteSignallingPicture(folder.path, 1, signal);
    EditorRun run = RunEditor(folder, NewTripOnTestPicture() + "key Space\nwait 300\nkey ctrl+F10\n");
    EXPECT_EQ(run.run.signal, number) << run.run.out << run.run.err;
    EXPECT_EQ(run.run.err, "");
    EXPECT_EQ(fs::exists(folder.path / "RECOV001.TRP"), false);
    // Ctrl-C lets the picture finish; SIGTERM ends it at once.
    EXPECT_EQ(fs::exists(folder.path / "PAINTED"), number == SIGINT);
  }
}

}  // namespace
