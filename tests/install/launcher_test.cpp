// The launchers trako and trakpl of an installation: the trip folder each
// starts its program in (the current one, the user's own, or one named),
// how a new one is made and an old one left as it is, the program's link in
// it, and their usage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/file_bytes.h"
#include "tests/harness/screen_text.h"
#include "tests/install/installation.h"

namespace fs = std::filesystem;

namespace {

const char kPrompt[] =
    "--- Ak chces zacat s novym suborom, stlac N. Ak chces loadnut sejvnuty subor, stlac L.     [N - novy,  L - "
    "load]";
// The shot names here and in the next script must match those that ExpectStartScreen and
// ExpectTripList read back.
const char kStartScreenScript[] = "wait 100\nshot start.png\nkey Esc\n";
const char kTripListScript[] = "wait 100\nshot list.png\nkey Esc\n";
// Esc on the editor's start screen gives up, with this exit code.
constexpr int kEditorGivenUp = 255;

// A width of 0 stands for a shot that could not be read. ReadInstallationShot has already recorded
// that failure, so the text is not compared as well.
void ExpectStartScreen(const Installation& installation) {
  ScreenShot shot = ReadInstallationShot(installation, "start.png");
  if (shot.width == 0) return;
  EXPECT_EQ(ReadTextAt(shot, 5, 20, static_cast<int>(std::string(kPrompt).size()), 250), kPrompt);
}

void ExpectTripList(const Installation& installation) {
  ScreenShot shot = ReadInstallationShot(installation, "list.png");
  if (shot.width == 0) return;
  EXPECT_TRUE(TextShownAt(shot, 100, 200, "vylet.trp", 253)) << DescribeTextAt(shot, 100, 200, "vylet.trp", 253);
}

// A folder made by a launcher: the files of share/trak, byte for byte, the
// picture programs executable, and the program as a link to the installed one.
void ExpectMadeTripFolder(const Installation& installation, const fs::path& folder, const std::string& program) {
  // The whole list is compared, so a file too many fails as surely as a missing one. The program's
  // name is appended last and has to be sorted into place first.
  std::vector<std::string> expected = kTripFolderFiles;
  expected.push_back(program);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder), expected);
  for (const std::string& file : kTripFolderFiles)
    EXPECT_EQ(FileBytes(folder / file), FileBytes(installation.Installed("share/trak/" + file))) << file;
  for (const char* picture : {"HORY.EXE", "KRAJINA.EXE"})
    EXPECT_NE(fs::status(folder / picture).permissions() & fs::perms::owner_exec, fs::perms::none) << picture;
  // read_symlink throws on anything but a link, hence the ASSERT. It leaves only this helper; the
  // calling test goes on.
  ASSERT_TRUE(fs::is_symlink(folder / program));
  EXPECT_EQ(fs::read_symlink(folder / program), installation.Installed("lib/trak/" + program));
}

// The first start: the user folder does not exist yet, and the empty folder the command starts in
// must still be empty afterwards.
TEST(TripLauncher, TrakoFromAnEmptyFolderMakesTheUserFolderAndShowsTheStartScreen) {
  Installation installation;
  ProgramRun run = RunCommandHeadless(installation, installation.empty, "trako", {}, kStartScreenScript);
  EXPECT_EQ(run.exitCode, kEditorGivenUp) << run.err;
  const fs::path named = FolderNamedAsMade("trako", run.err);
  EXPECT_FALSE(named.empty()) << run.err;
  // equivalent compares the folders themselves, not how their paths are spelled. It throws on a
  // missing path, so exists is asked first.
  EXPECT_TRUE(fs::exists(named) && fs::equivalent(named, installation.UserFolder())) << named;
  ExpectMadeTripFolder(installation, installation.UserFolder(), "TRAKO.EXE");
  EXPECT_EQ(FolderNames(installation.empty), std::vector<std::string>{});
  const std::vector<std::string> lines = run.OutLines();
  ASSERT_GE(lines.size(), 8u) << run.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8),
            (std::vector<std::string>{" - TRAKO.EXE...OK!", " - TRAKO.PAL...OK!", " - TRAKO_A.DAT...OK!",
                                      " - TRAKO_B.DAT...OK!"}));
  ExpectStartScreen(installation);
}

// The first run makes the folder; one file is then changed and another removed, so a launcher that
// copied the samples again would show up in either.
TEST(TripLauncher, ASecondStartReusesTheUserFolderAndReplacesNothing) {
  Installation installation;
  ProgramRun first = RunCommandHeadless(installation, installation.empty, "trako", {}, "key Esc\n");
  ASSERT_EQ(first.exitCode, kEditorGivenUp) << first.err;
  const fs::path folder = installation.UserFolder();
  std::ofstream(folder / "VYLET.TRP", std::ios::binary | std::ios::trunc) << "changed by the user";
  fs::remove(folder / "HORY.EXE");
  for (const char* command : {"trako", "trakpl"}) {
    SCOPED_TRACE(command);
    const bool editor = std::string(command) == "trako";
    ProgramRun again = RunCommandHeadless(installation, installation.empty, command, {},
                                          editor ? kStartScreenScript : "wait 100\nkey Esc\n");
    EXPECT_EQ(again.exitCode, editor ? kEditorGivenUp : 0) << again.err;
    // Silence means that the folder counted as a trip folder already, although HORY.EXE is gone
    // from it.
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(FileBytes(folder / "VYLET.TRP"), "changed by the user");
    EXPECT_FALSE(fs::exists(folder / "HORY.EXE"));
    if (editor) ExpectStartScreen(installation);
  }
  // The first start was trako's, so this link can only have come from the trakpl run in the loop.
  EXPECT_TRUE(fs::is_symlink(folder / "TRAKPL.EXE")) << "the player's own program file came in with its start";
}

TEST(TripLauncher, TheCurrentFolderServesWhenItHoldsTheProgramsPaletteAndIcons) {
  struct Case {
    const char* command;
    const char* program;
    std::vector<std::string> files;
    bool currentFolderServes;
  };
  // The last two cases fall short in different ways: one lacks TRAKO_B.DAT, the other has a full
  // set, but the editor's and not the player's.
  const Case cases[] = {
      {"trako", "TRAKO.EXE", {"TRAKO.PAL", "TRAKO_A.DAT", "TRAKO_B.DAT"}, true},
      {"trakpl", "TRAKPL.EXE", {"TRAKPL.PAL", "TRAKPL_A.DAT", "TRAKPL_B.DAT", "VYLET.TRP", "KRAJINA.EXE"}, true},
      {"trako", "TRAKO.EXE", {"TRAKO.PAL", "TRAKO_A.DAT"}, false},
      {"trakpl", "TRAKPL.EXE", {"TRAKO.PAL", "TRAKO_A.DAT", "TRAKO_B.DAT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.currentFolderServes ? " in a trip folder" : " in another folder"));
    // Each case needs a fresh installation, since the user folder left by one would spoil the next
    // one's check that none was made.
    Installation installation;
    const fs::path here = installation.TripFolderWith("here", c.files);
    ProgramRun run = RunCommandHeadless(installation, here, c.command, {}, "key Esc\n");
    // The two programs end with different codes on Esc, 255 for the editor and 0 for the player,
    // so the shared check is loose.
    EXPECT_GE(run.exitCode, 0) << run.err;
    if (c.currentFolderServes) {
      EXPECT_EQ(run.err, "");
      EXPECT_FALSE(fs::exists(installation.UserFolder()));
      std::vector<std::string> expected = c.files;
      expected.push_back(c.program);
      std::sort(expected.begin(), expected.end());
      // Only the program's link is added. In the first case three files become four, and the other
      // seven samples are not filled in.
      EXPECT_EQ(FolderNames(here), expected);
    } else {
      EXPECT_EQ(FolderNamedAsMade(c.command, run.err), installation.UserFolder()) << run.err;
      ExpectMadeTripFolder(installation, installation.UserFolder(), c.program);
      // The folder passed over gains nothing, not even the program's link.
      EXPECT_EQ(FolderNames(here).size(), c.files.size());
    }
  }
}

TEST(TripLauncher, TrakplDirMakesThatFolderAndListsItsSampleTrip) {
  struct Case {
    std::vector<std::string> arguments;
    std::string folder;  // under the empty folder the command starts in
  };
  // The names cover missing parent folders, a space, and a leading dash. The dashed ones follow
  // "--", because an argument such as -x is otherwise refused as an unknown option.
  const Case cases[] = {
      {{"trips"}, "trips"},
      {{"more/trips/here"}, "more/trips/here"},
      {{"my trips"}, "my trips"},
      {{"--", "-trips"}, "-trips"},
      {{"--", "-"}, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Installation installation;
    ProgramRun run = RunCommandHeadless(installation, installation.empty, "trakpl", c.arguments, kTripListScript);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const fs::path folder = installation.empty / c.folder;
    const fs::path named = FolderNamedAsMade("trakpl", run.err);
    EXPECT_TRUE(fs::exists(named) && fs::equivalent(named, folder)) << run.err;
    ExpectMadeTripFolder(installation, folder, "TRAKPL.EXE");
    EXPECT_FALSE(fs::exists(installation.UserFolder()));
    ExpectTripList(installation);
  }
}

// The folder exists but lacks the program's files, so the launcher fills it and reports it as
// made, while the VYLET.TRP already there keeps its contents.
TEST(TripLauncher, AnAbsoluteDirAndAnExistingFolderWithTripsOfItsOwn) {
  Installation installation;
  const fs::path folder = installation.temp.path / "rides";
  fs::create_directory(folder);
  std::ofstream(folder / "VYLET.TRP", std::ios::binary) << "the user's own trip";
  ProgramRun run = RunCommandHeadless(installation, installation.empty, "trako", {folder.string()},
                                      kStartScreenScript);
  EXPECT_EQ(run.exitCode, kEditorGivenUp) << run.err;
  EXPECT_EQ(FolderNamedAsMade("trako", run.err), folder) << run.err;
  EXPECT_EQ(FileBytes(folder / "VYLET.TRP"), "the user's own trip");
  EXPECT_TRUE(fs::exists(folder / "KRAJINA.EXE"));
  ExpectStartScreen(installation);
}

TEST(TripLauncher, TheSampleTripPlaysOverItsPictureInANewFolder) {
  Installation installation;
  ProgramRun run = RunCommandHeadless(installation, installation.empty, "trakpl", {"trips"},
                                      "wait 100\nkey Enter\nwait 300\nshot playing.png\nkey Esc\nwait 100\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ScreenShot shot = ReadInstallationShot(installation, "playing.png");
  // The loop below reads columns up to 1023, so a shot of another width ends the test here.
  ASSERT_EQ(shot.width, 1024);
  // The picture program holds its 1024 x 768 palette indices after its
  // 4096-byte script; most of the screen shows them during the replay.
  const std::string picture = FileBytes(installation.Installed("share/trak/KRAJINA.EXE"));
  // 4096 + 786432 = 790528 bytes; the last index read below is 4096 + 767 * 1024 + 1023 = 790527,
  // just inside.
  ASSERT_EQ(picture.size(), 4096u + 1024u * 768u);
  int same = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (shot.At(x, y) == static_cast<uint8_t>(picture[4096 + y * 1024 + x])) ++same;
  // More than 589824 of the 786432 pixels must match, which leaves room for what the player draws
  // over the picture.
  EXPECT_GT(same, 1024 * 768 * 3 / 4);
}

TEST(TripLauncher, TheProgramFileBecomesALinkToTheInstalledProgramUnlessItIsTheUsers) {
  enum class Before { kNothing, kOurLinkElsewhere, kUsersLink, kUsersFile };
  struct Case {
    const char* name;
    Before before;
  };
  const Case cases[] = {
      {"no program file", Before::kNothing},
      {"a link to another installation", Before::kOurLinkElsewhere},
      {"a link of the user's own", Before::kUsersLink},
      {"a file of the user's own", Before::kUsersFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    // With every sample file present the current folder serves, so the launcher prints nothing and
    // the program file is the only thing that varies.
    const fs::path folder = installation.TripFolderWith("trip", kTripFolderFiles);
    const fs::path program = folder / "TRAKO.EXE";
    const fs::path installed = installation.Installed("lib/trak/TRAKO.EXE");
    // The two links differ in their last part: this target ends in lib/trak/TRAKO.EXE and is to be
    // replaced, the next ends in TRAKO.EXE.mine and is to be kept. Neither target has to exist for
    // the link to be made.
    if (c.before == Before::kOurLinkElsewhere) fs::create_symlink("/opt/old/lib/trak/TRAKO.EXE", program);
    if (c.before == Before::kUsersLink) fs::create_symlink(installed.string() + ".mine", program);
    if (c.before == Before::kUsersFile) std::ofstream(program, std::ios::binary) << "mine";
    ProgramRun run = RunCommandHeadless(installation, folder, "trako", {}, kStartScreenScript);
    EXPECT_EQ(run.err, "");
    switch (c.before) {
      case Before::kNothing:
      case Before::kOurLinkElsewhere:
        EXPECT_EQ(fs::read_symlink(program), installed);
        EXPECT_EQ(run.exitCode, kEditorGivenUp);
        ExpectStartScreen(installation);
        break;
      case Before::kUsersLink:
        EXPECT_EQ(fs::read_symlink(program), installed.string() + ".mine");
        // The kept link points at a file that was never made, so the editor stops before its start
        // screen. No shot is read here for that reason.
        EXPECT_EQ(run.exitCode, 0) << "the editor's check misses its program file";
        break;
      case Before::kUsersFile:
        EXPECT_FALSE(fs::is_symlink(program));
        EXPECT_EQ(FileBytes(program), "mine");
        // The user's file holds only the text "mine" and could not run, so reaching the start
        // screen shows that the installed program was started instead.
        EXPECT_EQ(run.exitCode, kEditorGivenUp);
        ExpectStartScreen(installation);
        break;
    }
  }
}

TEST(TripLauncher, UsageVersionAndFoldersThatCannotBeMade) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;  // with LAUNCHER for the command's name
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: LAUNCHER [DIR]\n", ""},
      {{"--version"}, 0, "LAUNCHER (TRAK) 0.1.0\n", ""},
      {{"-x"}, 2, "", "LAUNCHER: unknown option -x\nusage: LAUNCHER [DIR]\n"},
      {{"--dir=x"}, 2, "", "LAUNCHER: unknown option --dir=x\nusage: LAUNCHER [DIR]\n"},
      {{"one", "two"}, 2, "", "LAUNCHER: one folder at most\nusage: LAUNCHER [DIR]\n"},
      {{""}, 2, "", "LAUNCHER: the folder name is empty\nusage: LAUNCHER [DIR]\n"},
  };
  // One installation serves all the cases because none may leave a folder behind; the two checks
  // at the end of the inner loop hold each case to that.
  Installation installation;
  std::ofstream(installation.temp.path / "plain", std::ios::binary) << "a file";
  for (const char* launcher : {"trako", "trakpl"}) {
    // Takes its text by copy and replaces the 8 letters of LAUNCHER until none are left, so
    // "LAUNCHER: unknown option -x" becomes "trako: unknown option -x". The loop ends because
    // neither launcher's name contains the capitals.
    const auto named = [launcher](std::string text) {
      for (std::size_t at; (at = text.find("LAUNCHER")) != std::string::npos;) text.replace(at, 8, launcher);
      return text;
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(named("LAUNCHER") + " " + (c.arguments.empty() ? "" : c.arguments[0]));
      // Run without a script: these arguments are answered by the launcher itself, so no program
      // screen is expected.
      ProgramRun run = RunCommand(installation, installation.empty, launcher, c.arguments);
      EXPECT_EQ(run.exitCode, c.exitCode);
      EXPECT_EQ(run.out, named(c.out));
      EXPECT_EQ(run.err, named(c.err));
      EXPECT_FALSE(fs::exists(installation.UserFolder()));
      EXPECT_EQ(FolderNames(installation.empty), std::vector<std::string>{});
    }
    // A folder under a file cannot be made: said in one line at the end, with
    // exit status 1, and nothing is started.
    ProgramRun run = RunCommand(installation, installation.empty, launcher, {"../plain/trips"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // Only the end of the text is compared, so other messages may come before this line. The size
    // is tested first to keep the subtraction from wrapping.
    const std::string last = named("LAUNCHER: cannot make the folder ../plain/trips\n");
    EXPECT_TRUE(run.err.size() >= last.size() && run.err.compare(run.err.size() - last.size(), last.size(), last) == 0)
        << run.err;
  }
}

}  // namespace
