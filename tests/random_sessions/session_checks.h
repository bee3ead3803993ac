// What a random session must leave: a program that ended through one of its
// own exits, with nothing on standard error beyond what that exit writes
// (no sanitizer report, no crash, no hang), and a folder holding what it held
// before plus trip files that read back whole.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/program_run.h"

// The line the session script puts after every event: the headless mode
// answers it on standard error with "headless: N frames shown", so the
// answers count the events the program got to.
constexpr const char kEventMarker[] = "frames";
int EventMarkersSeen(const std::string& err);

// How a run ended. own: through one of the program's exits (its end, the end
// of the script, the user's giving up on the editor's first screens); what
// names that exit, or says what was wrong.
struct Ending {
  bool own = false;
  std::string what;
};
Ending HowItEnded(const ProgramRun& run);

// The names a folder holds, sorted (regular files and others alike).
std::set<std::string> NamesIn(const std::filesystem::path& folder);

// What is wrong with the folder after a run, given the names it held before
// the first one: a name of those gone (trip files may be replaced, not
// removed), a new name that is no trip file ("NAME.TRP", a regular file),
// and a trip file that does not read back through the trip reader as the
// file it is (the reader stops, or cuts it, or the writer would write other
// bytes for what was read). Trips are read with the folder made current, as
// the programs read them. Empty when all is well.
std::vector<std::string> FolderFaults(const std::filesystem::path& folder, const std::set<std::string>& namesBefore);

// The trip files of the folder.
std::vector<std::string> TripFilesIn(const std::filesystem::path& folder);
