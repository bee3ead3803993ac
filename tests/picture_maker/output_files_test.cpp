// What trakpic's outputs are like as files: the modes they get (from the
// umask, as any new file), and that a run ended by a signal leaves none of
// its temporaries behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// --- signals ----------------------------------------------------------------------

// Starts a command in folder with its output thrown away, every signal at its
// default action and none blocked, as from a fresh shell.
pid_t Start(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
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

// The hidden temporaries of the folder (".NAME.XXXXXX").
int TemporaryCount(const std::string& folder) {
  int count = 0;
  for (const std::string& name : FolderNames(folder)) count += name[0] == '.';
  return count;
}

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

// trakpic reads its picture from a FIFO that the test fills only in part, so
// the run is held in the middle of decoding, with its three temporaries
// made; the signal then ends it, and the folder holds only the FIFO.
TEST_P(SignalTest, RunEndedBySignalLeavesNoTemporary) {
  const int signalNumber = GetParam().signal;
  WritePng(In("whole.png"), UniformPicture(200, 150, {200, 100, 50}), PngKind::kDirect8);
  std::vector<uint8_t> png = ReadBytes(In("whole.png"));
  ASSERT_EQ(unlink(In("whole.png").c_str()), 0);
  ASSERT_EQ(mkfifo(In("in.png").c_str(), 0600), 0);
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);  // should trakpic go first, the write fails instead of killing the test

  pid_t child = Start({"/bin/sh", "-c", "ulimit -c 0 && exec \"$0\" \"$@\"", TrakpicPath(), "in.png", "X.EXE",
                       "--palette", PalettePath(), "--raw", "X.RAW", "--preview", "X.PNG"},
                      folder_.path);
  ASSERT_GT(child, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int fifo = -1;
  int status = 0;
  bool exited = false;
  while (fifo < 0 && !exited && std::chrono::steady_clock::now() < deadline) {
    fifo = open(In("in.png").c_str(), O_WRONLY | O_NONBLOCK);  // fails until trakpic reads it
    exited = fifo < 0 && waitpid(child, &status, WNOHANG) == child;
    if (fifo < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (fifo >= 0) {
    EXPECT_GT(write(fifo, png.data(), png.size() / 2), 0);
    while (TemporaryCount(folder_.path) < 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(TemporaryCount(folder_.path), 3) << "the run is not held with its temporaries made";
  if (!exited) {
    kill(child, signalNumber);
    waitpid(child, &status, 0);
  }
  if (fifo >= 0) close(fifo);
  sigaction(SIGPIPE, &before, nullptr);

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
  EXPECT_EQ(FolderNames(folder_.path), (std::vector<std::string>{"in.png"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
