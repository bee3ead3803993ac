// What a run leaves behind when it is ended from outside: nothing, or at
// worst files that the next start removes. The screen file lives in a
// private folder, a save's temporary in the trip's folder, both named with
// the process id; an ending signal ends a running picture program and removes
// both; a file-size limit makes a save fail instead of ending the program.
// Runs that are to be ended are forked test processes.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/poll.h"
#include "platform/screen.h"
#include "platform/signal_cleanup.h"
#include "support/files/run_program.h"
#include "support/trip/trip_file.h"
#include "tests/harness/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/trip_fixtures.h"

// A save is stopped by a signal at a known moment: while this is set, the
// test program's fsync raises it first. The writer syncs its temporary just
// before it renames it over the trip file.
volatile std::sig_atomic_t signalAtSync = 0;
// While set, the sync of a folder fails as a failing disk's would.
bool folderSyncFails = false;
extern "C" int fsync(int fd) {
  if (signalAtSync != 0) raise(signalAtSync);
  struct stat info {};
  if (folderSyncFails && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A process number that no process has: that of a child ended and reaped.
pid_t DeadPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Another program that is still running, until the test ends it.
struct LiveProcess {
  pid_t pid = fork();
  LiveProcess() {
    if (pid == 0) {
      for (;;) pause();
    }
  }
  ~LiveProcess() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// How a test process ended: its exit code, or the signal that ended it.
struct Ending {
  int code = -1;
  int signal = 0;
};

Ending WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  Ending ending;
  if (WIFEXITED(status)) ending.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

// Forks a test process that runs `body` (without core files: SIGQUIT would
// make one) and then exits with 0, or with what body exits with.
template <typename Body>
pid_t StartInChild(Body body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    body();
    _exit(0);
  }
  return child;
}

// Waits until the file exists (a test process or its child made it).
bool AppearsWithin10Seconds(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string Parent(const std::string& path) { return path.substr(0, path.find_last_of('/')); }
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// The leftovers of runs in a folder, named with PREFIX: what the next start
// removes and what it must keep.
struct Leftovers {
  std::set<std::string> removed, kept;
};

Leftovers MakeLeftovers(const std::string& folder, const std::string& prefix, pid_t dead, pid_t live) {
  const std::string deadName = prefix + std::to_string(dead) + "-";
  Leftovers made;
  auto file = [&](const std::string& name, bool removed) {
    WriteBytes(folder + "/" + name, "left behind");
    (removed ? made.removed : made.kept).insert(name);
  };
  file(deadName + "a1B2c3", true);
  file(deadName + "ZZZZZZ", true);
  file(prefix + std::to_string(live) + "-a1B2c3", false);      // a run that still goes
  file(prefix + std::to_string(getpid()) + "-a1B2c3", false);  // this one
  file(deadName + "a1B2c", false);
  file(deadName + "a1B2c3.png", false);
  file(prefix + std::to_string(dead), false);
  file(prefix + "x" + std::to_string(dead) + "-a1B2c3", false);
  file("other-" + std::to_string(dead) + "-a1B2c3", false);
  // A link and a folder of that form are not files we made.
  EXPECT_EQ(symlink("TARGET.TXT", (folder + "/" + deadName + "LINK01").c_str()), 0);
  made.kept.insert(deadName + "LINK01");
  EXPECT_EQ(mkdir((folder + "/" + deadName + "FOLDER").c_str(), 0700), 0);
  made.kept.insert(deadName + "FOLDER");
  // Neither is a file of another user (only root can make one to try).
  if (geteuid() == 0) {
    file(deadName + "NOBODY", false);
    EXPECT_EQ(chown((folder + "/" + deadName + "NOBODY").c_str(), 65534, 65534), 0);
  }
  return made;
}

std::set<std::string> With(std::set<std::string> names, const std::set<std::string>& more) {
  names.insert(more.begin(), more.end());
  return names;
}

class LeftoversTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    runtime_ = folder_ + "/runtime";
    temp_ = folder_ + "/temp";
    ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(temp_.c_str(), 0700), 0);
  }
  void TearDown() override {
    CloseScreen();
    InTempFolder::TearDown();
  }

  std::string runtime_, temp_;
  EnvironmentValue runtimeVariable_{"XDG_RUNTIME_DIR", nullptr};
  EnvironmentValue tempVariable_{"TMPDIR", nullptr};
};

// --- Where the screen file is made. ---

TEST_F(LeftoversTest, ScreenFileIsMadeInAPrivateFolderAndNamedWithThePid) {
  const std::string tempFolder = "temp/trak-" + std::to_string(geteuid());
  struct Case {
    std::string what;
    const char* runtimeVariable;  // nullptr: unset; else relative to the test folder unless absolute
    std::function<void()> prepare;
    std::string expectedFolder;  // relative to the test folder
  } cases[] = {
      {"in XDG_RUNTIME_DIR", "runtime", [] {}, "runtime/trak"},
      {"without XDG_RUNTIME_DIR", nullptr, [] {}, tempFolder},
      {"XDG_RUNTIME_DIR not absolute", "=relative", [] {}, tempFolder},
      {"XDG_RUNTIME_DIR missing", "nowhere/deeper", [] {}, tempFolder},
      {"trak there is a link to a folder",
       "runtime",
       [] {
         ASSERT_EQ(mkdir("elsewhere", 0700), 0);
         ASSERT_EQ(symlink("../elsewhere", "runtime/trak"), 0);
       },
       tempFolder},
      {"trak there is a file", "runtime", [] { WriteBytes("runtime/trak", "a file"); }, tempFolder},
      {"trak there is ours but open to all", "runtime",
       [] {
         ASSERT_EQ(mkdir("runtime/trak", 0700), 0);
         ASSERT_EQ(chmod("runtime/trak", 0777), 0);
       },
       "runtime/trak"},
      {"a link in the temporary folder too, and no XDG_RUNTIME_DIR", nullptr,
       [tempFolder] {
         ASSERT_EQ(mkdir("elsewhere", 0700), 0);
         ASSERT_EQ(symlink("../elsewhere", tempFolder.c_str()), 0);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(runtime_ + "/trak");
    fs::remove_all(temp_ + "/trak-" + std::to_string(geteuid()));
    fs::remove_all("elsewhere");
    c.prepare();
    std::string runtime = c.runtimeVariable == nullptr       ? ""
                          : c.runtimeVariable[0] == '='      ? std::string(c.runtimeVariable + 1)
                                                             : folder_ + "/" + c.runtimeVariable;
    EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", c.runtimeVariable == nullptr ? nullptr : runtime.c_str());
    EnvironmentValue tempVariable("TMPDIR", temp_.c_str());

    std::string whyNot;
    const bool opened = OpenScreen(&whyNot);
    if (c.expectedFolder.empty()) {
      EXPECT_FALSE(opened);
      EXPECT_NE(whyNot.find("private folder"), std::string::npos) << whyNot;
      EXPECT_EQ(NamesIn("elsewhere"), std::set<std::string>{}) << "a file was made through the link";
      continue;
    }
    ASSERT_TRUE(opened) << whyNot;
    const std::string path = ScreenPath();
    EXPECT_EQ(Parent(path), folder_ + "/" + c.expectedFolder);
    const std::string name = BaseName(path);
    const std::string start = "screen-" + std::to_string(getpid()) + "-";
    EXPECT_EQ(name.substr(0, start.size()), start) << name;
    EXPECT_EQ(name.size(), start.size() + 6) << name;
    EXPECT_EQ(ModeOf(Parent(path)), S_IFDIR | 0700);
    EXPECT_EQ(ModeOf(path), S_IFREG | 0600);
    EXPECT_EQ(std::string(std::getenv("TRAK_SCREEN")), path);
    EXPECT_EQ(NamesIn("elsewhere"), std::set<std::string>{});
    CloseScreen();
    EXPECT_EQ(NamesIn(Parent(path)), std::set<std::string>{});
  }
}

TEST_F(LeftoversTest, ScreenFolderOfAnotherUserIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user here";
  ASSERT_EQ(mkdir("runtime/trak", 0700), 0);
  ASSERT_EQ(chown("runtime/trak", 65534, 65534), 0);
  EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", runtime_.c_str());
  EnvironmentValue tempVariable("TMPDIR", temp_.c_str());
  std::string whyNot;
  ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  EXPECT_EQ(Parent(ScreenPath()), temp_ + "/trak-0");
  EXPECT_EQ(NamesIn("runtime/trak"), std::set<std::string>{});
}

// --- A killed run's files go at the next start; nobody else's do. ---

TEST_F(LeftoversTest, KilledRunsScreenFilesGoWhenTheScreenIsMadeAgain) {
  EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", runtime_.c_str());
  const std::string folder = runtime_ + "/trak";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  WriteBytes(folder + "/TARGET.TXT", "the link's target");
  LiveProcess live;
  Leftovers leftovers = MakeLeftovers(folder, "screen-", DeadPid(), live.pid);
  leftovers.kept.insert("TARGET.TXT");

  std::string whyNot;
  ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  EXPECT_EQ(NamesIn(folder), With(leftovers.kept, {BaseName(ScreenPath())}));
  CloseScreen();
  EXPECT_EQ(NamesIn(folder), leftovers.kept);
  EXPECT_EQ(FileBytes(folder + "/TARGET.TXT"), "the link's target");
}

TEST_F(LeftoversTest, KilledRunsSaveTemporariesGoWhenTheFolderIsSavedInAgain) {
  WriteBytes("TARGET.TXT", "the link's target");
  LiveProcess live;
  Leftovers leftovers = MakeLeftovers(".", ".trak-save-", DeadPid(), live.pid);
  leftovers.kept.insert({"TARGET.TXT", "runtime", "temp"});

  ASSERT_TRUE(WriteTripFile(MakeTrip(3, 1), "TRASA.TRP"));
  EXPECT_EQ(NamesIn("."), With(leftovers.kept, {"TRASA.TRP"}));
  EXPECT_EQ(FileBytes("TARGET.TXT"), "the link's target");
  // A trip saved into another folder tidies that folder.
  ASSERT_EQ(mkdir("INY", 0755), 0);
  const std::string stale = ".trak-save-" + std::to_string(DeadPid()) + "-q1w2e3";
  WriteBytes("INY/" + stale, "left behind");
  ASSERT_TRUE(WriteTripFile(MakeTrip(3, 1), "INY/TRASA.TRP"));
  EXPECT_EQ(NamesIn("INY"), std::set<std::string>{"TRASA.TRP"});
}

TEST(EditorLeftovers, TheEditorRemovesAKilledRunsFilesWhenItStarts) {
  TestFolder folder;
  // The private folder as an earlier run made it, open to others since.
  const fs::path runtime = folder.root / "runtime";
  const fs::path screenFolder = runtime / "trak";
  fs::create_directories(screenFolder);
  fs::permissions(screenFolder, fs::perms::all, fs::perm_options::replace);
  WriteBytes((screenFolder / "TARGET.TXT").string(), "x");
  WriteBytes((folder.path / "TARGET.TXT").string(), "x");
  LiveProcess live;
  const pid_t dead = DeadPid();
  Leftovers screens = MakeLeftovers(screenFolder.string(), "screen-", dead, live.pid);
  Leftovers saves = MakeLeftovers(folder.path.string(), ".trak-save-", dead, live.pid);
  const std::set<std::string> programFolder = NamesIn(folder.path.string());

  // Esc on the start screen ends the editor at once, through the same exit.
  ProgramRun run = RunHeadless(folder, "TRAKO.EXE", "key Esc\n", {{"XDG_RUNTIME_DIR", runtime.string()}});
  EXPECT_EQ(run.exitCode, 255) << run.out << run.err;
  // The editor's own screen file is gone as well.
  EXPECT_EQ(NamesIn(screenFolder.string()), With(screens.kept, {"TARGET.TXT"}));
  EXPECT_EQ(ModeOf(screenFolder.string()), S_IFDIR | 0700);
  std::set<std::string> expected;
  for (const std::string& name : programFolder)
    if (saves.removed.count(name) == 0) expected.insert(name);
  EXPECT_EQ(NamesIn(folder.path.string()), expected);
  for (const std::string& name : saves.removed) EXPECT_EQ(programFolder.count(name), 1u) << name;
}

// The screen file goes when the program's last CloseScreen comes from a
// static object's destructor, after the platform's own globals are gone.
TEST_F(LeftoversTest, AScreenClosedByAStaticDestructorIsRemoved) {
  ProgramRun run = RunProgramIn(folder_, TRAK_SCREEN_AT_EXIT_PROBE, {{"XDG_RUNTIME_DIR", runtime_}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.OutLines();
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_EQ(Parent(lines[0]), runtime_ + "/trak");
  EXPECT_EQ(BaseName(lines[0]).rfind("screen-", 0), 0u) << lines[0];
  EXPECT_EQ(NamesIn(runtime_ + "/trak"), std::set<std::string>{});
}

// --- An ending signal leaves nothing behind. ---

TEST_F(LeftoversTest, AnEndingSignalRemovesTheScreenFileWholeNameAndAll) {
  // A runtime folder deeper than 512 characters: the whole name is removed,
  // and nothing named by a part of it.
  const std::string deep = runtime_ + "/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                           std::string(150, 'c');
  ASSERT_TRUE(fs::create_directories(deep));
  for (const std::string& runtime : {runtime_, deep}) {
    for (int signalNumber : kEndingSignals) {
      SCOPED_TRACE(std::to_string(runtime.size()) + " characters, signal " + std::to_string(signalNumber));
      EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", runtime.c_str());
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      pid_t child = StartInChild([&] {
        std::string whyNot;
        if (!OpenScreen(&whyNot)) _exit(2);
        std::string line = ScreenPath() + "\n";
        if (write(ready[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
        for (;;) pause();
      });
      close(ready[1]);
      std::string path;
      char c = 0;
      while (read(ready[0], &c, 1) == 1 && c != '\n') path += c;
      close(ready[0]);
      ASSERT_TRUE(fs::exists(path)) << path;
      const std::string cut = path.substr(0, 511);
      if (path.size() > 511) WriteBytes(cut, "not the screen file");

      ASSERT_EQ(kill(child, signalNumber), 0);
      Ending ending = WaitFor(child);
      EXPECT_EQ(ending.signal, signalNumber);
      EXPECT_EQ(NamesIn(Parent(path)), std::set<std::string>{});
      if (path.size() > 511) {
        EXPECT_EQ(FileBytes(cut), "not the screen file");
        unlink(cut.c_str());
      }
    }
  }
}

TEST_F(LeftoversTest, AnEndingSignalWhileAPictureProgramRunsEndsItBeforeTheScreenFileGoes) {
  EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", runtime_.c_str());
  // A picture program that keeps writing to the screen file (and would make
  // it again), as one still painting would.
  WriteBytes("CAKAJ.EXE",
             "# \xFF\n"
             "echo $$ > PID.new && mv PID.new PID\n"
             "while :; do : >> \"$TRAK_SCREEN\"; sleep 0.02; done\n");
  ASSERT_EQ(chmod("CAKAJ.EXE", 0755), 0);
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    unlink("PID");
    pid_t child = StartInChild([] {
      std::string whyNot;
      if (!OpenScreen(&whyNot)) _exit(2);
      RunProgram("CAKAJ.EXE");
      _exit(4);
    });
    ASSERT_TRUE(AppearsWithin10Seconds("PID"));
    const pid_t picture = std::stoi(FileBytes("PID"));

    ASSERT_EQ(kill(child, signalNumber), 0);
    Ending ending = WaitFor(child);
    EXPECT_EQ(ending.signal, signalNumber);
    const bool pictureSurvived = Alive(picture);
    EXPECT_FALSE(pictureSurvived) << "the picture program outlived the program";
    // Time for a surviving program to make the screen file again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(NamesIn(runtime_ + "/trak"), std::set<std::string>{});
    if (pictureSurvived) kill(picture, SIGKILL);
  }
}

// The editor's way: the handler only records the signal, the program's next
// poll keeps what must be kept and then ends by the signal.
void KeepWork(int signalNumber) { WriteBytes("KEPT", std::to_string(signalNumber)); }

TEST_F(LeftoversTest, AnEndingSignalTheProgramWaitsForEndsItAtItsNextPoll) {
  EnvironmentValue runtimeVariable("XDG_RUNTIME_DIR", runtime_.c_str());
  for (int signalNumber : kEndingSignals) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    unlink("KEPT");
    unlink("AFTER");
    pid_t child = StartInChild([signalNumber] {
      std::string whyNot;
      if (!OpenScreen(&whyNot)) _exit(2);
      EndingSignalsWaitForThePoll(KeepWork);
      raise(signalNumber);
      WriteBytes("AFTER", "still running");
      PollInput();
      _exit(4);
    });
    Ending ending = WaitFor(child);
    EXPECT_EQ(ending.signal, signalNumber);
    EXPECT_EQ(FileBytes("AFTER"), "still running");
    EXPECT_EQ(FileBytes("KEPT"), std::to_string(signalNumber));
    EXPECT_EQ(NamesIn(runtime_ + "/trak"), std::set<std::string>{});
  }
}

TEST_F(LeftoversTest, AnEndingSignalDuringASaveLeavesTheOldFileAndNoTemporary) {
  for (bool oldFile : {true, false}) {
    for (int signalNumber : kEndingSignals) {
      SCOPED_TRACE(std::string(oldFile ? "replacing" : "new file") + ", signal " + std::to_string(signalNumber));
      unlink("TRASA.TRP");
      if (oldFile) WriteBytes("TRASA.TRP", "old content");
      pid_t child = StartInChild([signalNumber] {
        signalAtSync = signalNumber;
        WriteTripFile(MakeTrip(3, 1), "TRASA.TRP");
        _exit(4);
      });
      Ending ending = WaitFor(child);
      EXPECT_EQ(ending.signal, signalNumber);
      const std::set<std::string> folders = {"runtime", "temp"};
      EXPECT_EQ(NamesIn("."), oldFile ? With(folders, {"TRASA.TRP"}) : folders);
      if (oldFile) {
        EXPECT_EQ(FileBytes("TRASA.TRP"), "old content");
      }
    }
  }
}

TEST_F(LeftoversTest, ASaveWhoseFolderCannotBeSyncedIsInPlaceAndSaidSo) {
  WriteBytes("TRASA.TRP", "old content");
  testing::internal::CaptureStderr();
  folderSyncFails = true;
  const bool saved = WriteTripFile(MakeTrip(3, 1), "TRASA.TRP");
  folderSyncFails = false;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(saved);
  EXPECT_EQ(FileBytes("TRASA.TRP").size(), 480u) << "the new trip is in place";
  EXPECT_EQ(said, "leftover_tests: TRASA.TRP is saved, but its folder could not be synced: Input/output error\n");
}

// --- Past the file-size limit a save fails; the program goes on. ---

TEST_F(LeftoversTest, PastTheFileSizeLimitASaveFailsAndLeavesNoTemporary) {
  // The trip is 480 bytes: a limit below that stops the write part of the way.
  struct Case {
    rlim_t limit;
    bool oldFile, saved;
  } cases[] = {
      {0, true, false},    {100, true, false}, {369, true, false},  {479, true, false},
      {100, false, false}, {480, true, true},  {4096, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit) + (c.oldFile ? ", replacing" : ", new file"));
    unlink("TRASA.TRP");
    if (c.oldFile) WriteBytes("TRASA.TRP", "old content");
    pid_t child = StartInChild([&c] {
      rlimit size{c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(2);
      _exit(WriteTripFile(MakeTrip(3, 1), "TRASA.TRP") ? 10 : 11);
    });
    Ending ending = WaitFor(child);
    EXPECT_EQ(ending.signal, 0) << "the program was ended";
    EXPECT_EQ(ending.code, c.saved ? 10 : 11) << "10: saved, 11: reported as not saved";
    const std::set<std::string> folders = {"runtime", "temp"};
    EXPECT_EQ(NamesIn("."), c.oldFile || c.saved ? With(folders, {"TRASA.TRP"}) : folders);
    if (c.saved) {
      EXPECT_EQ(FileBytes("TRASA.TRP").size(), 480u);
    } else if (c.oldFile) {
      EXPECT_EQ(FileBytes("TRASA.TRP"), "old content");
    }
  }
}

}  // namespace
