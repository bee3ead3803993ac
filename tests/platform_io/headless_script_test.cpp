// Headless mode end to end: the probe program run as a real process, fed by
// input scripts, with what it prints, its exit code and its screen shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_script.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/platform_io/probe_pattern.h"

namespace fs = std::filesystem;

namespace {

// The probe's path comes from the TRAK_IO_PROBE macro, so this test cannot compile unless the
// build defines it.
const std::string kProbe = TRAK_IO_PROBE;
// Compared with the whole of standard error, newline included, so one more line printed there by
// the probe fails the end-of-script test.
const std::string kScriptEnded = "headless: the input script has ended\n";

// The probe's lines that start with prefix ("key ", "flags ", ...).
std::vector<std::string> LinesStarting(const ProgramRun& run, const std::string& prefix) {
  std::vector<std::string> lines;
  // Searching backwards from position 0 can match at the start of the line and nowhere else. The
  // lines keep their prefix and their order, so a test compares them whole.
  for (const std::string& line : run.OutLines())
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

std::vector<std::string> Repeated(const std::string& line, int times) { return std::vector<std::string>(times, line); }

// A plain key prints one code, and an extended key prints 0 followed by its scan code. F11 and F12
// are in the script but print nothing: the expected list goes from 122 (z) straight to 0 68 (F10).
TEST(HeadlessScript, KeysComeThroughTheCodeTable) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, R"(# every kind of key line
key alt+x
key ctrl+F10
key F1
key shift+F1
key Alt+F4
key a
key A
key !
key ctrl+a
key Enter
key shift+Tab
key Up
key ctrl+Left
key Esc
key Backspace
key Space

keys b c d
text "yz"
key F11
key F12
key F10
)");
  // Exit code 0 means the probe ended by itself on F10. Without that last key the script would run
  // out and the exit code would be 3.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinesStarting(run, "key "),
            (std::vector<std::string>{"key 0 45", "key 0 103", "key 0 59", "key 0 84", "key 0 107", "key 97",
                                      "key 65", "key 33", "key 1", "key 13", "key 0 15", "key 0 72", "key 0 115",
                                      "key 27", "key 8", "key 32", "key 98", "key 99", "key 100", "key 121",
                                      "key 122", "key 0 68"}));
  EXPECT_EQ(run.OutLines().back(), "probe: done");
}

TEST(HeadlessScript, TextIsTypedInCodePage437AndLosesWhatItLacks) {
  TestFolder folder;
  // The literal is cut after \xA9 because a hex escape takes in every hex digit that follows, and
  // the letter a is one.
  ProgramRun run = RunHeadless(folder, kProbe,
                               "text \"\xC3\xA9" "a\xC4\x8D\\\"\\\\\"\n"  // é a č \" \\ .
                               "key F10\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // é is 130 in code page 437, č has no place there and vanishes, and the escaped quote and
  // backslash arrive as 34 and 92.
  EXPECT_EQ(LinesStarting(run, "key "),
            (std::vector<std::string>{"key 130", "key 97", "key 34", "key 92", "key 0 68"}));
}

TEST(HeadlessScript, HeldModifiersShowInTheShiftStateAndChangeKeys) {
  TestFolder folder;
  // The waits give the probe time to look at the shift state in between.
  ProgramRun run = RunHeadless(folder, kProbe, R"(wait 50
hold lshift
wait 10
hold ctrl
wait 10
release lshift ctrl
wait 10
hold rshift alt
wait 10
key a
wait 10
release rshift alt
wait 10
hold ctrl
wait 10
text "a"
key b
wait 10
release ctrl
wait 10
key F10
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The bits add up: right shift 1, left shift 2, Ctrl 4, Alt 8. Left shift with Ctrl gives 6,
  // right shift with Alt gives 9. One release line naming two keys shows as a single change to 0.
  EXPECT_EQ(LinesStarting(run, "flags "),
            (std::vector<std::string>{"flags 0", "flags 2", "flags 6", "flags 0", "flags 9", "flags 0", "flags 4",
                                      "flags 0"}));
  EXPECT_EQ(LinesStarting(run, "key "), (std::vector<std::string>{"key 0 30", "key 2", "key 0 68"}))
      << "Alt-A, no text with Ctrl held, Ctrl-B, F10";
}

TEST(HeadlessScript, MouseMovesAndButtons) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, R"(wait 50
move 10 10
wait 10
down left
wait 10
down right
wait 10
up left
wait 10
move -2000 -2000
wait 10
down middle
wait 10
move 3 0
wait 10
key F10
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The pointer starts at 512, 384. Ten mickeys each way move it 10 pixels across but 5 down,
  // giving 522, 389. The move by -2000 stops at the edge, 0, 0. The last number adds up the
  // buttons held: left 1, right 2, middle 4.
  EXPECT_EQ(LinesStarting(run, "mouse "),
            (std::vector<std::string>{"mouse reset -1 3", "mouse 512 384 0", "mouse 522 389 0", "mouse 522 389 1",
                                      "mouse 522 389 3", "mouse 522 389 2", "mouse 0 0 2", "mouse 0 0 6",
                                      "mouse 3 0 6"}));
}

TEST(HeadlessScript, VirtualWallClockStartsAtTrakClockAndRunsWithWaitsAndDelays) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, R"(key t
wait 1500
key t
key d
key t
key F10
)",
                               {{"TRAK_CLOCK", "2024-02-28 23:59:59"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // From 23:59:59, 1500 ms lead to half a second past midnight, on 29 February since 2024 is a
  // leap year. The delay run by key d then brings the clock into second 1. The number after the
  // date is the weekday, with Sunday as 0.
  EXPECT_EQ(LinesStarting(run, "clock "),
            (std::vector<std::string>{"clock 2024-02-28 3 23:59:59", "clock 2024-02-29 4 00:00:00",
                                      "clock 2024-02-29 4 00:00:01"}));
  EXPECT_EQ(LinesStarting(run, "delayed"), (std::vector<std::string>{"delayed"}));
}

TEST(HeadlessScript, VirtualWallClockTurnsDaysMonthsAndYears) {
  TestFolder folder;
  const struct {
    const char* start;
    const char* later;  // 1.5 virtual seconds on
  } cases[] = {
      {"2023-02-28 23:59:59", "clock 2023-03-01 3 00:00:00"},
      {"2023-12-31 23:59:59", "clock 2024-01-01 1 00:00:00"},
      {"2000-02-28 23:59:59", "clock 2000-02-29 2 00:00:00"},
      {"2024-06-30 12:00:00", "clock 2024-06-30 0 12:00:01"},
  };
  // The 1500 ms wait crosses midnight in the first three cases. The year 2000 is a leap year
  // because it divides by 400, and the June case checks a Sunday, weekday 0.
  for (const auto& c : cases) {
    ProgramRun run = RunHeadless(folder, kProbe, "wait 1500\nkey t\nkey F10\n", {{"TRAK_CLOCK", c.start}});
    EXPECT_EQ(LinesStarting(run, "clock "), (std::vector<std::string>{c.later})) << c.start;
  }
}

TEST(HeadlessScript, BadClockSettingEndsWithOneLine) {
  TestFolder folder;
  // Each setting fails for its own reason: no date at all, a day February lacks, an hour past 23,
  // and text after a complete time.
  const char* settings[] = {"yesterday", "2024-02-30 10:00:00", "2024-01-01 24:00:00", "2024-01-01 10:00:00 extra"};
  for (const char* setting : settings) {
    ProgramRun run = RunHeadless(folder, kProbe, "key F10\n", {{"TRAK_CLOCK", setting}});
    EXPECT_EQ(run.exitCode, 1) << setting;
    // The message goes to standard output and must be the one line there, so the probe may print
    // nothing of its own first. ASSERT stops here because the next check is about that line.
    ASSERT_EQ(run.OutLines().size(), 1u) << run.out;
    EXPECT_NE(run.out.find("TRAK_CLOCK"), std::string::npos) << run.out;
  }
}

TEST(HeadlessScript, EndOfScriptEndsTheProgramWithExitCodeThree) {
  TestFolder folder;
  const struct {
    const char* script;
    const char* what;
  } cases[] = {{"", "empty script"},
               {"# only a comment\n\n   \n", "comments and blank lines"},
               {"key a\nwait 100\n", "a wait at the end"}};
  // None of these scripts sends F10, so the end of the script has to stop the probe. Code 3 tells
  // this apart from a normal end (0) and from a bad script or clock setting (1).
  for (const auto& c : cases) {
    ProgramRun run = RunHeadless(folder, kProbe, c.script);
    EXPECT_EQ(run.exitCode, 3) << c.what;
    EXPECT_EQ(run.err, kScriptEnded) << c.what;
    EXPECT_FALSE(run.hung) << c.what;
  }
  // Here nullopt stands for a variable that is not set, unlike one set to an empty string.
  ProgramRun noScript = RunProgramIn(folder.path, kProbe, {{"TRAK_HEADLESS", "1"}, {"TRAK_SCRIPT", std::nullopt}});
  EXPECT_EQ(noScript.exitCode, 3) << "no TRAK_SCRIPT is an empty script";
  EXPECT_EQ(noScript.err, kScriptEnded);
}

TEST(HeadlessScript, AKeyLineWaitsUntilTheKeysBeforeItAreRead) {
  TestFolder folder;
  std::string script = "key s\n";  // the probe stops reading for 100 polls
  // Twenty keys are more than the fifteen that can wait unread, so typing them all while the probe
  // is not reading would lose some. On separate key lines each one waits its turn.
  for (int i = 0; i < 20; ++i) script += "key a\n";
  script += "key F10\n";
  ProgramRun run = RunHeadless(folder, kProbe, script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> expected = {"key 115"};
  for (const std::string& line : Repeated("key 97", 20)) expected.push_back(line);
  expected.push_back("key 0 68");
  EXPECT_EQ(LinesStarting(run, "key "), expected) << "no key is lost";
}

TEST(HeadlessScript, KeysTypedAtOnceBeyondFifteenAreLost) {
  TestFolder folder;
  std::string keys = "keys";
  // A single keys line types everything at once without waiting. Of the 17 keys 15 are kept and
  // two dropped, while F10 survives because its own key line waits for the buffer to be read.
  for (int i = 0; i < 17; ++i) keys += " a";
  ProgramRun run = RunHeadless(folder, kProbe, keys + "\nkey F10\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> expected = Repeated("key 97", 15);
  expected.push_back("key 0 68");
  EXPECT_EQ(LinesStarting(run, "key "), expected);
}

TEST(HeadlessScript, KeysTypedAheadOutlastAChildRun) {
  // Without a window no key can come while a child runs: every key the
  // script typed ahead is still there afterwards.
  TestFolder folder;
  // The x starts the child run, with a and b already typed behind it.
  ProgramRun run = RunHeadless(folder, kProbe, "keys x a b\nkey c\nkey F10\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinesStarting(run, "key "),
            (std::vector<std::string>{"key 120", "key 97", "key 98", "key 99", "key 0 68"}));
  // The line has to appear exactly once; what follows the word is not compared.
  EXPECT_EQ(LinesStarting(run, "discarded").size(), 1u);
}

TEST(HeadlessScript, CloseTypesTheCloseKeys) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, "close\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // For the probe the close keys are F10 alone, so closing takes the same way out as typing it,
  // with exit code 0.
  EXPECT_EQ(LinesStarting(run, "key "), (std::vector<std::string>{"key 0 68"}));
  EXPECT_EQ(run.OutLines().back(), "probe: done");
}

TEST(HeadlessScript, ShotSavesTheScreenAsPaletteIndices) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, "wait 10\nshot before.png\nkey p\nwait 10\nshot after.png\n");
  // The script has no F10, so it ends the run itself, after both shots are saved.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  ScreenShot before, after;
  std::string why;
  ASSERT_TRUE(ReadScreenShot((folder.path / "before.png").string(), &before, &why)) << why;
  ASSERT_TRUE(ReadScreenShot((folder.path / "after.png").string(), &after, &why)) << why;
  ASSERT_EQ(before.width, 1024);
  ASSERT_EQ(before.height, 768);
  // Mismatches are counted and checked once, since a broken shot could otherwise report up to
  // 786,432 pixels one by one.
  int wrong = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) wrong += before.At(x, y) != ProbePatternIndex(x, y);
  EXPECT_EQ(wrong, 0) << "pixels that are not the probe's pattern";
  EXPECT_EQ(before.At(10, 10), ProbePatternIndex(10, 10));
  EXPECT_EQ(after.At(10, 10), 7) << "the shot after the key shows the painted pixel";
  // The palette is the 6-bit one expanded: entries 0..63 hold every level in red.
  EXPECT_EQ(before.palette[3 * 0], 0);
  EXPECT_EQ(before.palette[3 * 63], 255);
  // Shifting right by two must give back the 6-bit level, and no two levels may fall together.
  // Level 32 becomes 130, which is 128 plus the top two bits repeated at the bottom, and level 63
  // becomes 255.
  for (int level = 1; level < 64; ++level) {
    EXPECT_EQ(before.palette[3 * level] >> 2, level);
    EXPECT_GT(before.palette[3 * level], before.palette[3 * (level - 1)]);
  }
  EXPECT_EQ(before.palette[3 * 32], 130);
  EXPECT_EQ(before.palette[3 * 255 + 1], 255) << "entry 255 is white";
}

TEST(HeadlessScript, TrakShotIsSavedAtTheEndAndTheScreenFileRemoved) {
  TestFolder folder;
  ProgramRun run = RunHeadless(folder, kProbe, "key p\n", {{"TRAK_SHOT", "final.png"}});
  // The run ends through the script running out, so the final shot must be saved on that way out
  // too.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  ScreenShot shot;
  std::string why;
  ASSERT_TRUE(ReadScreenShot((folder.path / "final.png").string(), &shot, &why)) << why;
  EXPECT_EQ(shot.At(10, 10), 7);
  EXPECT_EQ(shot.At(0, 0), 255);
  std::vector<std::string> screen = LinesStarting(run, "screen ");
  ASSERT_EQ(screen.size(), 1u);
  // The seven characters cut off are the prefix "screen ", which leaves the path the probe
  // printed.
  EXPECT_FALSE(fs::exists(screen[0].substr(7))) << "the screen file is gone";
}

// The counts the script's `frames` lines wrote to standard error, in order.
std::vector<int> FrameCounts(const ProgramRun& run) {
  std::vector<int> counts;
  const std::string prefix = "headless: ";
  const std::string suffix = " frames shown";
  std::size_t at = 0;
  // Each match is cut at its newline and kept if it ends in the suffix: "headless: 12 frames
  // shown" gives 12. Other lines with the same prefix, such as the end-of-script message, are
  // skipped.
  while ((at = run.err.find(prefix, at)) != std::string::npos) {
    std::size_t end = run.err.find('\n', at);
    std::string line = run.err.substr(at + prefix.size(), end - at - prefix.size());
    // The line must be longer than the suffix, so that stoi never gets an empty string, on which
    // it would throw.
    if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      counts.push_back(std::stoi(line.substr(0, line.size() - suffix.size())));
    at = end;
  }
  return counts;
}

TEST(HeadlessScript, FramesCountsTheFramesShownAndAnIdleProgramShowsNone) {
  TestFolder folder;
  ProgramRun run =
      RunHeadless(folder, kProbe, "wait 100\nframes\nwait 5000\nframes\nkey p\nwait 100\nframes\nkey F10\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The counts are running totals since the start, not frames per interval, so an idle stretch
  // repeats the number before it. The 100 ms waits let a change reach the screen before it is
  // counted.
  std::vector<int> counts = FrameCounts(run);
  ASSERT_EQ(counts.size(), 3u) << run.err;
  EXPECT_GE(counts[0], 1) << "the pattern was shown";
  EXPECT_EQ(counts[1], counts[0]) << "five idle seconds show no frame";
  EXPECT_EQ(counts[2], counts[1] + 1) << "one painted pixel is one frame";
}

TEST(HeadlessScript, BadScriptEndsWithOneLineNamingTheLine) {
  TestFolder folder;
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"key a\njump 3\n", "line 2: unknown command \"jump\""},
      {"key Hyper\n", "line 1: unknown key \"Hyper\""},
      {"# fine\nkey a b\n", "line 2: expected key NAME"},
      {"move 1\n", "line 1: expected move DX DY"},
      {"move 1 x\n", "line 1: expected move DX DY in whole mickeys"},
      {"down thumb\n", "line 1: unknown button \"thumb\""},
      {"hold meta\n", "line 1: unknown modifier \"meta\""},
      {"wait -5\n", "line 1: expected wait MS"},
      {"text hello\n", "line 1: expected text \"...\""},
      {"text \"open\n", "line 1: expected text \"...\""},
      {"close now\n", "line 1: expected close"},
      {"frames 2\n", "line 1: expected frames"},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunHeadless(folder, kProbe, c.script);
    EXPECT_EQ(run.exitCode, 1) << c.script;
    ASSERT_EQ(run.OutLines().size(), 1u) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << c.script;
  }
  // This run bypasses RunHeadless so that TRAK_SCRIPT can name a file that does not exist. Unlike
  // an unset variable, that is an error with code 1.
  ProgramRun missing = RunProgramIn(folder.path, kProbe, {{"TRAK_HEADLESS", "1"}, {"TRAK_SCRIPT", "nowhere.script"}});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("cannot read the input script nowhere.script"), std::string::npos) << missing.out;
}

}  // namespace
