/*
 * Installs the build once for each Installation object and runs the installed commands against it.
 * RunCommandHeadless rewrites the script, saves it as a file and goes through RunCommand, which
 * sets the environment and starts the program. Shots meet in one folder: the script names it, and
 * ReadInstallationShot looks there by the same bare name. A failed install or an unreadable shot
 * is recorded as a test failure and the caller carries on.
 */
#include "tests/install/installation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

const std::vector<std::string> kTripFolderFiles = {
    "HORY.EXE",    "JAZERO.GPX",  "KRAJINA.EXE", "TRAKO.PAL",    "TRAKO_A.DAT",
    "TRAKO_B.DAT", "TRAKPL.PAL",  "TRAKPL_A.DAT", "TRAKPL_B.DAT", "VYLET.TRP",
};

// The other paths are built from temp.path, so temp has to stay declared before them: members are
// initialised in the struct's order, not this list's.
Installation::Installation()
    : temp("trak-install-test"), prefix(temp.path / "prefix"), home(temp.path / "home"), data(temp.path / "data"),
      empty(temp.path / "empty") {
  fs::create_directory(home);
  fs::create_directory(empty);
  fs::create_directory(temp.path / "shots");
  install = RunProgramWithArguments(temp.path, TRAK_CMAKE_COMMAND,
                                    {"--install", TRAK_BUILD_DIR, "--prefix", prefix.string()});
  EXPECT_EQ(install.exitCode, 0) << install.out << install.err;
}

fs::path Installation::TripFolderWith(const std::string& name, const std::vector<std::string>& files) const {
  fs::path folder = temp.path / name;
  fs::create_directories(folder);
  // copy_file throws when the target exists, so the same file cannot go twice into one folder.
  for (const std::string& file : files) fs::copy_file(prefix / "share/trak" / file, folder / file);
  return folder;
}

ProgramRun RunCommand(const Installation& installation, const fs::path& folder, const std::string& command,
                      const std::vector<std::string>& arguments, const std::vector<EnvSetting>& env) {
  std::vector<EnvSetting> settings = {{"HOME", installation.home.string()},
                                      {"XDG_DATA_HOME", installation.data.string()}};
  settings.insert(settings.end(), env.begin(), env.end());
  return RunProgramWithArguments(folder, (installation.prefix / "bin" / command).string(), arguments, settings);
}

ProgramRun RunCommandHeadless(const Installation& installation, const fs::path& folder, const std::string& command,
                              const std::vector<std::string>& arguments, const std::string& script) {
  const fs::path shots = installation.temp.path / "shots";
  // Each line "shot NAME" saves into the test's folder of shots.
  std::string withShots;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    end = end == std::string::npos ? script.size() : end + 1;
    const std::string line = script.substr(start, end - start);
    // substr(5) drops "shot " but keeps the line break, so the next line still starts on its own.
    withShots += line.rfind("shot ", 0) == 0 ? "shot " + shots.string() + "/" + line.substr(5) : line;
    start = end;
  }
  static int scriptNumber = 0;
  const fs::path scriptPath = installation.temp.path / ("input-" + std::to_string(++scriptNumber) + ".script");
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // program starts.
  std::ofstream(scriptPath, std::ios::binary) << withShots;
  return RunCommand(installation, folder, command, arguments,
                    {{"TRAK_HEADLESS", "1"}, {"TRAK_SCRIPT", scriptPath.string()}});
}

ScreenShot ReadInstallationShot(const Installation& installation, const std::string& name) {
  ScreenShot shot;
  std::string why;
  EXPECT_TRUE(ReadScreenShot((installation.temp.path / "shots" / name).string(), &shot, &why)) << why;
  return shot;
}

fs::path FolderNamedAsMade(const std::string& launcher, const std::string& err) {
  const std::string start = launcher + ": made the trip folder ";
  const std::string end = ", with the sample pictures and trip\n";
  // The length test comes first: it keeps the subtraction below from wrapping and refuses an empty
  // folder name. For "trako" the fixed parts take 28 and 36 characters, so 64 or fewer give an
  // empty path.
  if (err.size() <= start.size() + end.size() || err.compare(0, start.size(), start) != 0 ||
      err.compare(err.size() - end.size(), end.size(), end) != 0)
    return {};
  return err.substr(start.size(), err.size() - start.size() - end.size());
}
