// The random-session driver's own pieces: the events it makes (every key of
// the code table in its four states, lines the headless mode takes, the same
// for the same seed) and the faults it catches, in its checks and through
// the driver itself run on stand-in programs that misbehave.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_script.h"
#include "support/trip/trip_file.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/program_run.h"
#include "tests/random_sessions/random_events.h"
#include "tests/random_sessions/session_checks.h"

namespace fs = std::filesystem;

namespace {

// The keys of "key" and "keys" lines, in order.
std::vector<std::string> KeysPressed(const std::vector<std::string>& events) {
  // Looking at an event's first word is enough: clicks, drags and held modifiers span several
  // lines, but those lines hold mouse motion, waits and presses of buttons or modifiers, no key
  // lines. Typed text starts with its own command and is skipped too.
  std::vector<std::string> keys;
  for (const std::string& event : events) {
    std::istringstream words(event);
    std::string command;
    words >> command;
    if (command != "key" && command != "keys") continue;
    for (std::string key; words >> key;) keys.push_back(key);
  }
  return keys;
}

// The loop walks the key numbers from Escape to KeypadDivide, so a key added between them without
// a script name fails here. The multiset keeps duplicates, which a set would hide.
TEST(RandomEvents, ListEveryKeyOfTheCodeTableOnce) {
  std::multiset<KeyId> listed;
  for (int k = 0; k < kScriptKeyCount; ++k) listed.insert(kScriptKeys[k].key);
  for (int id = static_cast<int>(KeyId::Escape); id <= static_cast<int>(KeyId::KeypadDivide); ++id)
    EXPECT_EQ(listed.count(static_cast<KeyId>(id)), 1u) << "key number " << id;
  // This counts on Escape being number 1: the last key's number is then also the number of keys,
  // and one listed from outside the range makes the total too large.
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(KeyId::KeypadDivide)) << "a key that is no key of the table";
}

// The table lists 79 keys, so a round is 4 x 79 = 316 cards. Of 3000 events about 58 in 100 press
// one key and 4 in 100 press two to five, some 2160 keys in all, well over the 632 that two rounds
// need.
TEST(RandomEvents, PressEveryKeyInEveryStateOnceInEachRoundOfTheDeck) {
  const std::vector<std::string> keys = KeysPressed(RandomEvents(11, 3000));
  const std::size_t round = 4 * kScriptKeyCount;
  ASSERT_GE(keys.size(), 2 * round);
  std::set<std::string> everyKey;
  for (int k = 0; k < kScriptKeyCount; ++k)
    for (int state = 0; state < kKeyStateCount; ++state) everyKey.insert(KeyInState(kScriptKeys[k], state));
  // The expected set is built with the same KeyInState the deck uses, so a wrong prefix would
  // agree with itself. These names written out by hand pin the spelling.
  EXPECT_EQ(everyKey.count("ctrl+F10"), 1u);
  EXPECT_EQ(everyKey.count("shift+Kp/"), 1u);
  EXPECT_EQ(everyKey.count("alt+`"), 1u);
  EXPECT_EQ(everyKey.count("Space"), 1u);
  for (std::size_t start : {std::size_t{0}, round}) {
    // The deck is refilled when it is empty, so the rounds start exactly at keys 0 and 316. Since
    // the slice is as long as the deck, a key dealt twice would push another out and the sets
    // would differ.
    const std::vector<std::string> roundKeys(keys.begin() + start, keys.begin() + start + round);
    EXPECT_EQ(std::set<std::string>(roundKeys.begin(), roundKeys.end()), everyKey) << "the round from key " << start;
  }
}

TEST(RandomEvents, AreLinesTheHeadlessScriptTakes) {
  // The count is large for the sake of the rarest event: close has a weight of 1 in 100, so about
  // 200 are expected here and the set of commands below can be compared exactly.
  const std::vector<std::string> events = RandomEvents(5, 20000);
  std::set<std::string> commands;
  std::string script;
  for (const std::string& event : events) {
    script += event + "\n";
    std::istringstream lines(event);
    // A line without a space, such as close, gives npos, and substr then takes the whole line.
    for (std::string line; std::getline(lines, line);) commands.insert(line.substr(0, line.find(' ')));
  }
  std::string whyNot;
  EXPECT_TRUE(ParseHeadlessScript(script, "random", &whyNot)) << whyNot;
  EXPECT_EQ(commands, (std::set<std::string>{"close", "down", "hold", "key", "keys", "move", "release", "text", "up",
                                             "wait"}));
}

TEST(RandomEvents, FollowTheSeed) {
  EXPECT_EQ(RandomEvents(42, 500), RandomEvents(42, 500));
  EXPECT_NE(RandomEvents(42, 500), RandomEvents(43, 500));
  // The count just ends the loop and no draw depends on it, so a longer stream begins with the
  // shorter one. Drawing something from the count up front would break this.
  const std::vector<std::string> longer = RandomEvents(42, 800);
  EXPECT_EQ(std::vector<std::string>(longer.begin(), longer.begin() + 500), RandomEvents(42, 500));
}

TEST(SessionChecks, TellTheProgramsOwnExitsFromFaults) {
  struct Case {
    const char* what;
    int exitCode;
    int signal;
    bool hung;
    std::string out;
    std::string err;
    bool own;
  };
  // Exit code 255 is shared by giving up and by other fatal stops, so the message has to decide.
  // The cases below pair this text with a different fatal error under the same code.
  const std::string gaveUp = "\nFATAL ERROR: Prerusenie, lebo lenivy OR nerozhodny user  !!!\n\n";
  const Case cases[] = {
      {"its end", 0, 0, false, "report\n", "", true},
      {"its end after markers", 0, 0, false, "", "headless: 0 frames shown\nheadless: 12 frames shown\n", true},
      {"the script's end", 3, 0, false, "", "headless: 4 frames shown\nheadless: the input script has ended\n", true},
      {"giving up", 255, 0, false, gaveUp, "", true},
      {"another fatal stop", 255, 0, false, "\nFATAL ERROR: chyba pri TRAKO.EXE  !!!\n\n", "", false},
      {"an unexpected error", 255, 0, false, "", "TRAKO.EXE: stopped by an unexpected error: bad_alloc\n", false},
      {"a crash", -1, 11, false, "", "", false},
      {"an abort", -1, 6, false, "", "", false},
      {"a hang", -1, 9, true, "", "", false},
      {"AddressSanitizer", 1, 0, false, "", "=================\n==7==ERROR: AddressSanitizer: heap-use-after-free\n",
       false},
      {"UBSan, exit 0", 0, 0, false, "", "editor/track.cpp:10:5: runtime error: signed integer overflow\n", false},
      {"LeakSanitizer", 23, 0, false, "", "==7==ERROR: LeakSanitizer: detected memory leaks\n", false},
      {"a stray line", 0, 0, false, "", "warning\n", false},
      {"exit 3 without the script's end", 3, 0, false, "", "", false},
      {"exit 1", 1, 0, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No program is run here: the result is filled in by hand, with exit code -1 beside a signal.
    ProgramRun run;
    run.exitCode = c.exitCode;
    run.signal = c.signal;
    run.hung = c.hung;
    run.out = c.out;
    run.err = c.err;
    EXPECT_EQ(HowItEnded(run).own, c.own) << HowItEnded(run).what;
  }
}

TEST(SessionChecks, CountTheEventMarkersAnswered) {
  EXPECT_EQ(EventMarkersSeen(""), 0);
  // Two of the four lines report frames shown and are counted; the stray line and the script's end
  // are not.
  EXPECT_EQ(EventMarkersSeen("headless: 0 frames shown\nx\nheadless: 9 frames shown\n"
                             "headless: the input script has ended\n"),
            2);
}

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before the caller goes on to read or run the file. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(SessionChecks, FindWhatAFolderShouldNotHold) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(const fs::path& folder);
    const char* fault;  // the start of the one fault expected; empty: none
  };
  const Case cases[] = {
      {"nothing changed", [](const fs::path&) {}, ""},
      {"a new trip", [](const fs::path& f) { fs::copy_file(f / "VYLET.TRP", f / "NOVY.TRP"); }, ""},
      {"a save temporary", [](const fs::path& f) { WriteFile(f / ".trak-save-123-abcdef", "x"); },
       "a stray file is left: .trak-save-123-abcdef"},
      {"a file of another kind", [](const fs::path& f) { WriteFile(f / "NOVY.TXT", "x"); },
       "a stray file is left: NOVY.TXT"},
      {"a lower-case trip", [](const fs::path& f) { fs::copy_file(f / "VYLET.TRP", f / "novy.trp"); },
       "a stray file is left: novy.trp"},
      {"a folder named as a trip", [](const fs::path& f) { fs::create_directory(f / "NOVY.TRP"); },
       "a stray file is left: NOVY.TRP"},
      {"a palette gone", [](const fs::path& f) { fs::remove(f / "TRAKO.PAL"); }, "TRAKO.PAL is gone"},
      {"a trip cut short",
       [](const fs::path& f) { WriteFile(f / "VYLET.TRP", FileBytes(f / "VYLET.TRP").substr(0, 1000)); },
       "VYLET.TRP: the trip reader takes"},
      {"a trip without its header", [](const fs::path& f) { WriteFile(f / "VYLET.TRP", "short"); },
       "VYLET.TRP: the trip reader"},
      {"a trip with bytes after its end",
       [](const fs::path& f) { WriteFile(f / "VYLET.TRP", FileBytes(f / "VYLET.TRP") + "zz"); },
       "VYLET.TRP: what was read writes other bytes"},
      {"a trip over a missing picture",
       [](const fs::path& f) {
         std::string bytes = FileBytes(f / "VYLET.TRP");
         // Four bytes give way to four, so the file keeps its length and the fault comes from the
         // changed content, not from a cut. On a file shorter than 352 bytes replace would throw.
         bytes.replace(352, 4, "ZZZZ");
         WriteFile(f / "VYLET.TRP", bytes);
       },
       "VYLET.TRP: the trip reader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    // The names are taken before the change, so the check can tell what has gone. A new folder for
    // each case keeps one case's damage out of the next.
    const std::set<std::string> before = NamesIn(folder.path);
    c.change(folder.path);
    const std::vector<std::string> faults = FolderFaults(folder.path, before);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      // This must be an ASSERT, as the next line reads the first fault. The exact count also shows
      // that one change is not reported twice.
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].substr(0, std::string(c.fault).size()), c.fault) << faults[0];
    }
  }
}

// The driver run on a stand-in program (a shell script) in place of the
// real ones.
struct DriverRun {
  ProgramRun run;
  std::string program;  // the stand-in's path, as the driver names it
};
// The name STANDIN.EXE matches no entry in the driver's table of openings, so the sessions start
// without one. The seed is fixed at 7, which the expected output repeats.
DriverRun RunDriverOn(const std::string& standIn, const std::string& events = "40") {
  TempFolder scripts("trak-stand-in");
  const fs::path program = scripts.path / "STANDIN.EXE";
  WriteFile(program, "#!/bin/sh\n" + standIn);
  chmod(program.c_str(), 0755);
  return {RunProgramWithArguments(scripts.path, RANDOM_SESSIONS_DRIVER, {"7", events, program.string()}),
          program.string()};
}

TEST(RandomSessionsDriver, StopsAtTheFirstFault) {
  struct Case {
    const char* what;
    std::string standIn;
    const char* faultLine;
  };
  // The relative paths count on the driver running the program inside the program folder:
  // NOTES.TMP has to land in it and ../NOTE.TXT beside it.
  const Case cases[] = {
      {"a crash", "kill -SEGV $$\n",
       "  the program did not end through its own exits: ended by signal 11 (Segmentation fault)"},
      {"a sanitizer report", "echo '==9==ERROR: AddressSanitizer: SEGV on unknown address' >&2\nexit 1\n",
       "  the program did not end through its own exits: a sanitizer report on standard error:"},
      {"an exit code of its own", "exit 1\n", "  the program did not end through its own exits: exit code 1"},
      {"a stray file", "echo x > NOTES.TMP\nexit 0\n", "  a stray file is left: NOTES.TMP"},
      {"a broken trip", "printf 'x' > ZLY.TRP\nexit 0\n", "  ZLY.TRP: the trip reader"},
      {"a file beside the folder", "echo x > ../NOTE.TXT\nexit 0\n", "  a file is left beside the folder: NOTE.TXT"},
      {"a screen file", "mkdir -p \"$XDG_RUNTIME_DIR/trak\"\necho x > \"$XDG_RUNTIME_DIR/trak/screen-1-abcdef\"\nexit 0\n",
       "  a screen file is left: screen-1-abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DriverRun driver = RunDriverOn(c.standIn);
    EXPECT_EQ(driver.run.exitCode, 1) << driver.run.out << driver.run.err;
    const std::vector<std::string> lines = driver.run.OutLines();
    ASSERT_GE(lines.size(), 2u) << driver.run.out;
    EXPECT_EQ(lines[0], "FAULT in " + driver.program +
                            ", seed 7, session 1: events 0..39 given, the program got to event 0");
    EXPECT_EQ(lines[1].substr(0, std::string(c.faultLine).size()), c.faultLine) << driver.run.out;
  }
}

// With no markers seen, the next session starts at from + min(0 + 1, events left), one event
// further. Four events therefore take four sessions.
TEST(RandomSessionsDriver, GoesOnWhileTheProgramEndsThroughItsOwnExits) {
  // A program that reads nothing and ends at once: every session takes one
  // event.
  const DriverRun driver = RunDriverOn("exit 0\n", "4");
  EXPECT_EQ(driver.run.exitCode, 0) << driver.run.out << driver.run.err;
  const std::vector<std::string> lines = driver.run.OutLines();
  ASSERT_EQ(lines.size(), 3u) << driver.run.out;
  EXPECT_EQ(lines[0], driver.program + ": 4 events (seed 7) in 4 sessions, ended by");
  EXPECT_EQ(lines[1], "  4 x its own end (exit code 0)");
  EXPECT_EQ(lines[2], "1 trip files in the folder at the end, each read back");
}

// The first two lists are too short. Of the numbers, x has no digits, 10x has something after
// them, and -1 needs its own check because strtoull accepts a minus sign and wraps the value
// round.
TEST(RandomSessionsDriver, RefusesWrongUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"7"}, {"x", "10"}, {"7", "-1"}, {"7", "10x"}}) {
    const ProgramRun run = RunProgramWithArguments(".", RANDOM_SESSIONS_DRIVER, arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "usage: random_sessions SEED EVENTS [PROGRAM...]  (programs: TRAKO.EXE TRAKPL.EXE)\n");
  }
}

}  // namespace
