// What trakpic's outputs are like as files: the modes they get (from the
// umask, as any new file), that a run ended by a signal leaves none of its
// temporaries behind and the next run removes what a killed one left, that a
// failed run leaves every output as it was, and that the longest names work.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "tests/picture_maker/picture_maker_fixture.h"

extern char** environ;

namespace {

// --- modes ------------------------------------------------------------------------

struct UmaskCase {
  const char* umask;
  mode_t program;  // NAME.EXE
  mode_t data;     // --raw and --preview
};

const UmaskCase kUmasks[] = {
    {"022", 0755, 0644}, {"027", 0750, 0640}, {"077", 0700, 0600}, {"002", 0775, 0664}, {"000", 0777, 0666},
};

void PrintTo(const UmaskCase& umask, std::ostream* out) { *out << "umask " << umask.umask; }

class ModeTest : public PictureMakerTest, public ::testing::WithParamInterface<UmaskCase> {};

TEST_P(ModeTest, OutputsGetTheirModesFromTheUmask) {
  const UmaskCase& umask = GetParam();
  WritePng(In("p.png"), UniformPicture(40, 30, {90, 160, 30}), PngKind::kDirect8);
  RunResult run = RunCommand({"/bin/sh", "-c", std::string("umask ") + umask.umask + " && exec \"$0\" \"$@\"",
                              TrakpicPath(), "p.png", "P.EXE", "--palette", PalettePath(), "--raw", "P.RAW",
                              "--preview", "P.PNG"},
                             folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::pair<const char*, mode_t> kFiles[] = {{"P.EXE", umask.program}, {"P.RAW", umask.data}, {"P.PNG", umask.data}};
  for (const auto& [name, mode] : kFiles) {
    struct stat status;
    ASSERT_EQ(stat(In(name).c_str(), &status), 0) << name;
    EXPECT_EQ(status.st_mode & 07777, mode) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Umasks, ModeTest, ::testing::ValuesIn(kUmasks),
                         [](const auto& info) { return std::string("umask_") + info.param.umask; });

// --- runs held in the middle -----------------------------------------------------

// Starts a command in folder with standard output thrown away and standard
// error into errPipe, every signal at its default action and none blocked, as
// from a fresh shell.
pid_t Start(const std::vector<std::string>& argv, const std::string& folder, int errPipe) {
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  if (posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return child;
}

// The hidden files of the folder (trakpic's temporaries).
std::vector<std::string> HiddenNames(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : FolderNames(folder))
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

// A run of trakpic held in the middle of decoding: it reads its picture from
// the FIFO in.png, which is filled only halfway, and has made the temporaries
// of its outputs. Ended by Finish (the rest of the picture) or by a signal.
struct HeldRun {
  pid_t child = -1;
  int fifo = -1;
  int errors = -1;  // the run's standard error
  std::vector<uint8_t> png;
  int status = 0;
  std::string err;
  struct sigaction pipeBefore {};

  // outputs: trakpic's arguments after the picture; temporaries: how many
  // hidden files mean that the run is held (in the run's folder).
  HeldRun(const std::string& folder, const std::vector<std::string>& outputs, size_t temporaries) {
    WritePng(folder + "/whole.png", UniformPicture(200, 150, {200, 100, 50}), PngKind::kDirect8);
    png = ReadBytes(folder + "/whole.png");
    unlink((folder + "/whole.png").c_str());
    mkfifo((folder + "/in.png").c_str(), 0600);
    // Should trakpic go first, the write fails instead of killing the test.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &pipeBefore);
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) return;
    errors = errPipe[0];
    std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -c 0 && exec \"$0\" \"$@\"", TrakpicPath(), "in.png"};
    command.insert(command.end(), outputs.begin(), outputs.end());
    child = Start(command, folder, errPipe[1]);
    close(errPipe[1]);
    if (child <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool exited = false;
    while (fifo < 0 && !exited && std::chrono::steady_clock::now() < deadline) {
      fifo = open((folder + "/in.png").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until trakpic reads it
      exited = fifo < 0 && waitpid(child, &status, WNOHANG) == child;
      if (fifo < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (exited) child = -1;
    if (fifo < 0) return;
    EXPECT_GT(write(fifo, png.data(), png.size() / 2), 0);
    while (HiddenNames(folder).size() < temporaries && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Ends the run with a signal.
  void Signal(int signalNumber) {
    if (child > 0) kill(child, signalNumber);
    Wait();
  }

  // Writes the rest of the picture, so the run goes on to its end.
  void Finish() {
    if (fifo >= 0) {
      const size_t half = png.size() / 2;
      EXPECT_EQ(write(fifo, png.data() + half, png.size() - half), static_cast<ssize_t>(png.size() - half));
    }
    Wait();
  }

  void Wait() {
    if (fifo >= 0) close(fifo);
    fifo = -1;
    if (child > 0) waitpid(child, &status, 0);
    child = -1;
    if (errors >= 0) {
      char buffer[4096];
      ssize_t count = 0;
      while ((count = read(errors, buffer, sizeof buffer)) > 0) err.append(buffer, static_cast<size_t>(count));
      close(errors);
    }
    errors = -1;
    sigaction(SIGPIPE, &pipeBefore, nullptr);
  }

  ~HeldRun() { Signal(SIGKILL); }
};

// --- signals ----------------------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
};

const SignalCase kSignals[] = {
    {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGQUIT", SIGQUIT},
    {"SIGPIPE", SIGPIPE}, {"SIGUSR1", SIGUSR1}, {"SIGALRM", SIGALRM}, {"SIGXCPU", SIGXCPU},
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

class SignalTest : public PictureMakerTest, public ::testing::WithParamInterface<SignalCase> {};

// The run is held with its three temporaries made; the signal then ends it,
// and the folder holds only the FIFO.
TEST_P(SignalTest, RunEndedBySignalLeavesNoTemporary) {
  const int signalNumber = GetParam().signal;
  HeldRun run(folder_.path, {"X.EXE", "--palette", PalettePath(), "--raw", "X.RAW", "--preview", "X.PNG"}, 3);
  EXPECT_EQ(HiddenNames(folder_.path).size(), 3u) << "the run is not held with its temporaries made";
  run.Signal(signalNumber);

  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signalNumber) << "status " << run.status;
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{"in.png"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// A killed run cannot tidy up: its temporaries stay, named with its process
// id, and the next run into those folders removes them, but not those of a
// run that still goes.
TEST_F(PictureMakerTest, NextRunRemovesWhatAKilledRunLeft) {
  ASSERT_EQ(mkdir(In("sub").c_str(), 0755), 0);
  const std::vector<std::string> outputs = {"X.EXE", "--palette", PalettePath(), "--raw", "sub/X.RAW",
                                            "--preview", "X.PNG"};
  pid_t killed = 0;
  {
    HeldRun run(folder_.path, outputs, 2);
    killed = run.child;
    run.Signal(SIGKILL);
  }
  const std::string dead = ".trakpic-" + std::to_string(killed) + "-";
  std::vector<std::string> left = HiddenNames(folder_.path);
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(HiddenNames(In("sub")).size(), 1u);
  left.push_back(HiddenNames(In("sub"))[0]);
  for (const std::string& name : left) {
    EXPECT_EQ(name.rfind(dead, 0), 0u) << name;
    EXPECT_EQ(name.size(), dead.size() + 6) << name;
  }
  const std::string live = ".trakpic-" + std::to_string(getpid()) + "-kK1mM2";
  WriteBytes(In(live), {'b', 'e', 'i', 'n', 'g'});
  ASSERT_EQ(unlink(In("in.png").c_str()), 0);

  WritePng(In("in.png"), UniformPicture(40, 30, {90, 160, 30}), PngKind::kDirect8);
  std::vector<std::string> again = {TrakpicPath(), "in.png"};
  again.insert(again.end(), outputs.begin(), outputs.end());
  RunResult run = RunCommand(again, folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{live, "X.EXE", "X.PNG", "in.png", "sub"}));
  EXPECT_EQ(FolderNames(In("sub")), (std::vector<std::string>{"X.RAW"}));
}

// --- all outputs or none ----------------------------------------------------------

// While the run is held, a folder takes the place of one output, so that its
// rename fails once the others may have been renamed already.
struct RenameFailureCase {
  const char* name;
  const char* folderAt;
  bool previewWasThere;                 // else the run makes X.PNG anew
  std::vector<std::string> folderAfter;  // the names in the folder after the run
};

const RenameFailureCase kRenameFailures[] = {
    {"raw", "X.RAW", true, {"X.EXE", "X.PNG", "X.RAW", "in.png"}},
    {"preview", "X.PNG", true, {"X.EXE", "X.PNG", "X.RAW", "in.png"}},
    {"program", "X.EXE", true, {"X.EXE", "X.PNG", "X.RAW", "in.png"}},
    {"program_with_a_new_preview", "X.EXE", false, {"X.EXE", "X.RAW", "in.png"}},
};

void PrintTo(const RenameFailureCase& failure, std::ostream* out) { *out << failure.name; }

class RenameFailureTest : public PictureMakerTest, public ::testing::WithParamInterface<RenameFailureCase> {};

TEST_P(RenameFailureTest, EveryOutputStaysAsItWas) {
  const RenameFailureCase& failure = GetParam();
  std::map<std::string, std::vector<uint8_t>> old = {
      {"X.EXE", {'o', 'l', 'd', ' ', 'e', 'x', 'e'}},
      {"X.RAW", {'o', 'l', 'd', ' ', 'r', 'a', 'w'}},
      {"X.PNG", {'o', 'l', 'd', ' ', 'p', 'n', 'g'}},
  };
  if (!failure.previewWasThere) old.erase("X.PNG");
  for (const auto& [name, bytes] : old) WriteBytes(In(name), bytes);

  HeldRun run(folder_.path, {"X.EXE", "--palette", PalettePath(), "--raw", "X.RAW", "--preview", "X.PNG"}, 3);
  ASSERT_EQ(HiddenNames(folder_.path).size(), 3u) << "the run is not held with its temporaries made";
  unlink(In(failure.folderAt).c_str());
  ASSERT_EQ(mkdir(In(failure.folderAt).c_str(), 0755), 0);
  old.erase(failure.folderAt);
  run.Finish();

  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.err, std::string("trakpic: cannot write ") + failure.folderAt + ": Is a directory\n");
  EXPECT_EQ(FolderNames(folder_.path), failure.folderAfter);
  for (const auto& [name, bytes] : old) EXPECT_EQ(ReadBytes(In(name)), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenameFailureTest, ::testing::ValuesIn(kRenameFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// --- long names -------------------------------------------------------------------

// A name of 255 bytes, the most a folder entry takes, works for every output:
// the temporary beside it has a short name of its own.
struct LongNameCase {
  const char* name;
  int longOne;  // which of program, raw, preview has the long name
  size_t bytes;  // the file's size; 0 for the preview, a PNG of no fixed size
};

const LongNameCase kLongNames[] = {
    {"program", 0, 790528},
    {"raw", 1, 786432},
    {"preview", 2, 0},
};

void PrintTo(const LongNameCase& longName, std::ostream* out) { *out << longName.name; }

class LongNameTest : public PictureMakerTest, public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(LongNameTest, OutputWithTheLongestNameIsMade) {
  const LongNameCase& longName = GetParam();
  const std::string longest = std::string(251, 'L') + ".EXE";
  std::string names[] = {"X.EXE", "X.RAW", "X.PNG"};
  names[longName.longOne] = longest;
  WritePng(In("p.png"), UniformPicture(40, 30, {90, 160, 30}), PngKind::kDirect8);
  RunResult run = RunCommand({TrakpicPath(), "p.png", names[0], "--palette", PalettePath(), "--raw", names[1],
                              "--preview", names[2]},
                             folder_.path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(FileExists(In(longest)));
  const std::vector<uint8_t> made = ReadBytes(In(longest));
  if (longName.bytes != 0) {
    EXPECT_EQ(made.size(), longName.bytes);
  } else {
    const std::vector<uint8_t> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::vector<uint8_t>(made.begin(), made.begin() + std::min<size_t>(8, made.size())), pngSignature);
  }
  EXPECT_EQ(HiddenNames(folder_.path), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Outputs, LongNameTest, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
