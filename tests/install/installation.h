// TRAK installed as a user installs it, for tests: this build put into a
// temporary prefix by `cmake --install`, and its commands run from there
// (never from the build tree) with a home of their own, headless when the
// run has an input script.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/temp_folder.h"

struct Installation {
  TempFolder temp;
  std::filesystem::path prefix;  // what --prefix named: bin/, lib/trak/, share/...
  std::filesystem::path home;    // HOME of the runs
  std::filesystem::path data;    // XDG_DATA_HOME of the runs (not made by the test)
  std::filesystem::path empty;   // an empty folder to start commands in
  ProgramRun install;            // the run of cmake --install
  Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // The user's own trip folder, $XDG_DATA_HOME/trak.
  std::filesystem::path UserFolder() const { return data / "trak"; }
  // A file of the installation, by its path under the prefix.
  std::filesystem::path Installed(const std::string& path) const { return prefix / path; }
  // A new folder in the test's temporary folder, holding copies of the
  // named files of share/trak.
  std::filesystem::path TripFolderWith(const std::string& name, const std::vector<std::string>& files) const;
};

// The files a trip folder gets from share/trak, and the programs of lib/trak.
extern const std::vector<std::string> kTripFolderFiles;

// Runs bin/COMMAND with arguments in folder, with HOME and XDG_DATA_HOME of
// the installation's own and env on top.
ProgramRun RunCommand(const Installation& installation, const std::filesystem::path& folder,
                      const std::string& command, const std::vector<std::string>& arguments,
                      const std::vector<EnvSetting>& env = {});

// The same headless, fed by the script; "shot NAME" lines save their shots
// in the test's temporary folder, and ReadInstallationShot reads them back.
ProgramRun RunCommandHeadless(const Installation& installation, const std::filesystem::path& folder,
                              const std::string& command, const std::vector<std::string>& arguments,
                              const std::string& script);
ScreenShot ReadInstallationShot(const Installation& installation, const std::string& name);

// The standard error line that says where the launcher made a trip folder:
// the folder it names, or an empty path when the text is not that line.
std::filesystem::path FolderNamedAsMade(const std::string& launcher, const std::string& err);
