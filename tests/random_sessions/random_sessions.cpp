// Random sessions of the real programs: each program gets a stream of random
// input events made from the seed (random_events.h) and is run headless on
// it, session after session, in one fresh copy of the program folder, so the
// player also meets the trips the editor saved. A session is one run of a
// program on the events from where the last one stopped (after an opening
// that most often leads past the start screens); it ends through one of the
// program's exits or at the end of its script. After every
// session the run and the folder are checked (session_checks.h) and the
// first fault stops the driver with what led to it.
//
//   random_sessions SEED EVENTS [PROGRAM...]
//
// EVENTS events for each program (TRAKO.EXE and TRAKPL.EXE unless named);
// the editor's events come from SEED, the player's from SEED + 1. Exit code
// 0 when every session passed, 1 at a fault, 2 for wrong usage.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/scenario.h"
#include "tests/random_sessions/random_events.h"
#include "tests/random_sessions/session_checks.h"

namespace fs = std::filesystem;

namespace {

// Events a session is given at most: a program that never ends by itself
// still ends at its script's end now and then, and a session stays well
// within the hang guard in the sanitizer build.
constexpr int kSessionEvents = 1000;
// Events shown before the place where a session failed.
constexpr int kEventsShownBeforeFault = 25;
const char kClock[] = "2024-05-17 09:05:00";

// The lines a session opens with, before its events, taken in turn: none,
// so the start screens meet random keys too, and the ways past them, so
// that most events reach the editing screen or a replay.
struct Opening {
  const char* program;
  const char* lines;
};
constexpr Opening kOpenings[] = {
    {"TRAKO.EXE", ""},
    {"TRAKO.EXE", "key n\nwait 100\nkey Enter\nwait 300\n"},              // a new trip on the first picture
    {"TRAKO.EXE", "key l\nwait 100\nkey End\nkey Enter\nwait 300\n"},    // the last trip of the list loaded
    {"TRAKO.EXE", "key n\nwait 100\nkey Down\nkey Enter\nwait 300\n"},   // a new trip on the second picture
    {"TRAKPL.EXE", ""},
    {"TRAKPL.EXE", "key Enter\nwait 300\n"},                               // the first trip played
    {"TRAKPL.EXE", "key End\nwait 100\nkey Enter\nwait 300\n"},           // the last trip played
};

// The opening of the program's session number session (from 1).
std::string OpeningOf(const std::string& program, int session) {
  std::vector<const char*> openings;
  for (const Opening& opening : kOpenings)
    if (program == opening.program) openings.push_back(opening.lines);
  return openings.empty() ? "" : openings[(session - 1) % openings.size()];
}

struct ProgramStream {
  std::string program;
  uint64_t seed = 0;
  std::vector<std::string> events;
  int next = 0;  // the first event not yet given to a session
  int sessions = 0;
  std::map<std::string, int> endings;  // how its sessions ended, counted
};

std::string SessionScript(const ProgramStream& stream, int from, int to) {
  std::string script = MouseReadyWait() + OpeningOf(fs::path(stream.program).filename(), stream.sessions);
  for (int i = from; i < to; ++i) script += stream.events[i] + "\n" + kEventMarker + "\n";
  return script;
}

// Says what went wrong and what led to it; the session's script is saved
// beside the folder, to be run again on a copy of the folder.
void ReportFault(const ProgramStream& stream, int from, int to, int reached, const std::vector<std::string>& faults,
                 const TestFolder& folder, const std::string& script) {
  std::cout << "FAULT in " << stream.program << ", seed " << stream.seed << ", session " << stream.sessions
            << ": events " << from << ".." << to - 1 << " given, the program got to event " << from + reached
            << "\n";
  for (const std::string& fault : faults) std::cout << "  " << fault << "\n";
  std::string opening = OpeningOf(fs::path(stream.program).filename(), stream.sessions);
  std::replace(opening.begin(), opening.end(), '\n', ';');
  if (!opening.empty()) std::cout << "  the session opened with: " << opening << "\n";
  std::cout << "  the events before (the last one the first not known to be carried out):\n";
  const int last = std::min(to - 1, from + reached);
  for (int i = std::max(from, last - kEventsShownBeforeFault); i <= last; ++i) {
    std::string event = stream.events[i];
    for (std::size_t at = event.find('\n'); at != std::string::npos; at = event.find('\n', at + 1))
      event.insert(at + 1, "         ");
    std::cout << "    " << i << ": " << event << "\n";
  }
  const fs::path scriptPath = folder.root / "failed-session.script";
  std::ofstream(scriptPath, std::ios::binary) << script;
  std::cout << "  the folder: " << folder.path.string() << ", the session's script: " << scriptPath.string()
            << (std::getenv("TRAK_KEEP_TEST_FOLDERS") ? " (kept)" : " (set TRAK_KEEP_TEST_FOLDERS=1 to keep them)")
            << "\n";
}

// The session scripts lie beside the folder (RunHeadless names them).
bool IsSessionScript(const std::string& name) {
  return name.rfind("input-", 0) == 0 && name.size() > 13 && name.compare(name.size() - 7, 7, ".script") == 0;
}

// Runs one session of the stream's program; false at a fault.
bool RunSession(ProgramStream& stream, const TestFolder& folder, const fs::path& runtime,
                const std::set<std::string>& namesBefore) {
  const int from = stream.next;
  const int to = std::min(static_cast<int>(stream.events.size()), from + kSessionEvents);
  ++stream.sessions;
  const std::string script = SessionScript(stream, from, to);
  const ProgramRun run =
      RunHeadless(folder, stream.program, script, {{"TRAK_CLOCK", kClock}, {"XDG_RUNTIME_DIR", runtime.string()}});
  const int reached = std::min(EventMarkersSeen(run.err), to - from);
  const Ending ending = HowItEnded(run);
  std::vector<std::string> faults;
  if (!ending.own) faults.push_back("the program did not end through its own exits: " + ending.what);
  std::vector<std::string> folderFaults = FolderFaults(folder.path, namesBefore);
  faults.insert(faults.end(), folderFaults.begin(), folderFaults.end());
  for (const std::string& name : NamesIn(folder.root))
    if (name != folder.path.filename() && name != runtime.filename() && !IsSessionScript(name))
      faults.push_back("a file is left beside the folder: " + name);
  const fs::path screens = runtime / "trak";
  if (fs::exists(screens))
    for (const std::string& name : NamesIn(screens)) faults.push_back("a screen file is left: " + name);
  if (!faults.empty()) {
    ReportFault(stream, from, to, reached, faults, folder, script);
    return false;
  }
  ++stream.endings[ending.what];
  // A program that ended by itself did so on the event after the last one
  // it answered: the next session starts after that one.
  stream.next = from + std::min(reached + 1, to - from);
  return true;
}

bool ParseCount(const char* text, uint64_t* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return *text != '\0' && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 0;
  uint64_t count = 0;
  if (argc < 3 || !ParseCount(argv[1], &seed) || !ParseCount(argv[2], &count) || count > 10'000'000) {
    std::cerr << "usage: random_sessions SEED EVENTS [PROGRAM...]  (programs: TRAKO.EXE TRAKPL.EXE)\n";
    return 2;
  }
  std::vector<std::string> programs(argv + 3, argv + argc);
  if (programs.empty()) programs = {"TRAKO.EXE", "TRAKPL.EXE"};

  TestFolder folder;
  const fs::path runtime = folder.root / "runtime";
  fs::create_directory(runtime);
  chmod(runtime.c_str(), 0700);
  const std::set<std::string> namesBefore = NamesIn(folder.path);
  for (const std::string& fault : FolderFaults(folder.path, namesBefore)) {
    std::cout << "FAULT in the fresh program folder: " << fault << "\n";
    return 1;
  }

  std::vector<ProgramStream> streams;
  for (std::size_t i = 0; i < programs.size(); ++i) {
    ProgramStream stream;
    stream.program = programs[i];
    stream.seed = seed + i;
    stream.events = RandomEvents(stream.seed, static_cast<int>(count));
    streams.push_back(stream);
  }
  for (bool more = true; more;) {
    more = false;
    for (ProgramStream& stream : streams) {
      if (stream.next >= static_cast<int>(stream.events.size())) continue;
      if (!RunSession(stream, folder, runtime, namesBefore)) return 1;
      more = true;
    }
  }

  for (const ProgramStream& stream : streams) {
    std::cout << stream.program << ": " << stream.next << " events (seed " << stream.seed << ") in "
              << stream.sessions << " sessions, ended by\n";
    for (const auto& [what, times] : stream.endings) std::cout << "  " << times << " x " << what << "\n";
  }
  std::cout << TripFilesIn(folder.path).size() << " trip files in the folder at the end, each read back\n";
  return 0;
}
