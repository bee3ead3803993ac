// Running the real programs as a user would, for tests: in a fresh copy of
// the program folder, headless, fed by a script of input events (the format
// is in platform/headless_script.h), with their output and exit code caught.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/temp_folder.h"

// The program folder the build made (TRAKO.EXE, TRAKPL.EXE, palettes, icons,
// samples).
std::filesystem::path ProgramFolder();

// A temporary folder holding a copy of the program folder; removed when the
// record goes (kept when TRAK_KEEP_TEST_FOLDERS is set, to look at).
struct TestFolder {
  TempFolder temp;
  std::filesystem::path root;  // holds `path`, the scripts and the shots
  std::filesystem::path path;  // the copy of the program folder: the current directory of runs
  TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
};

// An environment variable for the run: set to a value, or unset (nullopt).
struct EnvSetting {
  std::string name;
  std::optional<std::string> value;
};

struct ProgramRun {
  int exitCode = -1;       // -1 when the program ended by a signal or hung
  int signal = 0;          // the signal that ended it, if one did
  bool hung = false;       // killed by the hang guard
  std::string out;         // standard output
  std::string err;         // standard error
  std::vector<std::string> OutLines() const;  // out split at line ends
};

// How long a run may take before it is taken for hung and killed.
constexpr int kHangGuardSeconds = 120;

// Runs program (a name in the folder, or a path) in folder with the
// environment of the tests changed by env, and waits for it.
ProgramRun RunProgramIn(const std::filesystem::path& folder, const std::string& program,
                        const std::vector<EnvSetting>& env, int hangGuardSeconds = kHangGuardSeconds);
// The same with command-line arguments (the companion programs take them).
ProgramRun RunProgramWithArguments(const std::filesystem::path& folder, const std::string& program,
                                   const std::vector<std::string>& arguments, const std::vector<EnvSetting>& env = {},
                                   int hangGuardSeconds = kHangGuardSeconds);

// Runs it headless (TRAK_HEADLESS=1) with the script text as its input;
// env may add TRAK_CLOCK, TRAK_SHOT and the like.
ProgramRun RunHeadless(const TestFolder& folder, const std::string& program, const std::string& script,
                       const std::vector<EnvSetting>& env = {}, int hangGuardSeconds = kHangGuardSeconds);
