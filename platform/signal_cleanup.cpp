#include "platform/signal_cleanup.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal whose default action ends the process and that a
// program may catch, and the real-time ones after them; SIGXFSZ is left out
// on purpose (WritesPastTheSizeLimitFail).
constexpr int kOtherEndingSignals[] = {SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,    SIGUSR1, SIGSEGV,
                                       SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                                       SIGPWR,  SIGSYS,  SIGSTKFLT};

// The handler reads these and nothing else; they are lock-free atomics, which
// a signal handler may read.
constexpr int kSlots = 8;
std::atomic<char*> filesToRemove[kSlots] = {};
constexpr int kFolderSlots = 2;
std::atomic<char*> foldersToRemove[kFolderSlots] = {};
std::atomic<pid_t> runningChild{0};
// An ending signal waiting to be acted on: one the program takes in its own
// time (EndingSignalsWaitForThePoll), or Ctrl-C or Ctrl-\ while a child runs.
std::atomic<int> pendingSignal{0};
std::atomic<bool> waitForThePoll{false};
// What the program does before a signal it waited for ends it.
void (*beforeEnding)(int signalNumber) = nullptr;
// Set by the first handler that runs. While it is set a forgotten path is not
// freed (the handler may be reading it in another thread); the program ends
// moments later anyway.
std::atomic<bool> ending{false};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

std::once_flag installed;
std::once_flag installedEverywhere;

// Only async-signal-safe calls from here on: kill, waitpid, unlink, pause,
// sigaction, raise, open, close, rmdir and the getdents64 system call (the
// C library's readdir may allocate).
//
// Removes the folder's entries but folders, then the folder.
void RemoveFolderWithFiles(const char* path) {
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  // The entries as the kernel lays them out: inode, offset, length, type, name.
  alignas(8) char entries[4096];
  for (;;) {
    const long length = syscall(SYS_getdents64, folder, entries, sizeof entries);
    if (length <= 0) break;
    for (long at = 0; at < length;) {
      const unsigned short recordLength = *reinterpret_cast<const unsigned short*>(entries + at + 16);
      const char* name = entries + at + 19;
      const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots) unlinkat(folder, name, 0);
      at += recordLength;
    }
  }
  close(folder);
  rmdir(path);
}

// Ends the child, removes our files and ends the program by the signal, as
// its default action does.
void CleanUpAndEndBy(int signalNumber) {
  // A second signal in another thread waits here for the first, which ends
  // the whole process.
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  // The child first: a picture program still running would write the screen
  // file again (and make it anew) after it was removed.
  if (pid_t child = runningChild.load(); child > 0) {
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (std::atomic<char*>& slot : filesToRemove)
    if (const char* path = slot.load()) unlink(path);
  for (std::atomic<char*>& slot : foldersToRemove)
    if (const char* path = slot.load()) RemoveFolderWithFiles(path);
  // The signal ends the program as its default does, once the handler
  // returns (or at once, outside one) and it is no longer blocked.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  raise(signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

bool IsTerminalSignal(int signalNumber) { return signalNumber == SIGINT || signalNumber == SIGQUIT; }

void OnEndingSignal(int signalNumber) {
  const pid_t child = runningChild.load();
  const bool childRuns = child > 0;
  // Waited for: the program's poll, or the end of the child, acts on it. A
  // signal that asks for an end at once (SIGTERM, SIGHUP) ends the child
  // first, so the waiting is short; Ctrl-C and Ctrl-\ at the terminal reach
  // the child themselves. A second signal while one waits ends the program
  // now, as the first would have: the program may be stuck.
  if (waitForThePoll.load() || (childRuns && IsTerminalSignal(signalNumber))) {
    int none = 0;
    if (pendingSignal.compare_exchange_strong(none, signalNumber)) {
      if (childRuns && !IsTerminalSignal(signalNumber)) kill(child, SIGKILL);
      return;
    }
  }
  CleanUpAndEndBy(signalNumber);
}

// The signals the handler is put in place for, each blocked while it runs.
std::vector<int> HandledSignals(bool everyEndingSignal) {
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  if (!everyEndingSignal) return signals;
  signals.insert(signals.end(), std::begin(kOtherEndingSignals), std::end(kOtherEndingSignals));
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) signals.push_back(signalNumber);
  return signals;
}

void Install(bool everyEndingSignal) {
  const std::vector<int> signals = HandledSignals(everyEndingSignal);
  struct sigaction cleanup {};
  cleanup.sa_handler = OnEndingSignal;
  sigemptyset(&cleanup.sa_mask);
  for (int signalNumber : signals) sigaddset(&cleanup.sa_mask, signalNumber);
  for (int signalNumber : signals) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    const bool isDefault = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (isDefault) sigaction(signalNumber, &cleanup, nullptr);
  }
}

}  // namespace

void InstallSignalCleanup() { std::call_once(installed, Install, false); }

void InstallSignalCleanupOnEveryEndingSignal() { std::call_once(installedEverywhere, Install, true); }

namespace {

// The path in the first free slot of the table; -1 when all are taken.
int TakeSlot(std::atomic<char*>* slots, int count, const std::string& path) {
  InstallSignalCleanup();
  char* copy = new char[path.size() + 1];
  std::memcpy(copy, path.c_str(), path.size() + 1);
  for (int slot = 0; slot < count; ++slot) {
    char* expected = nullptr;
    if (slots[slot].compare_exchange_strong(expected, copy)) return slot;
  }
  delete[] copy;
  return -1;
}

void FreeSlot(std::atomic<char*>* slots, int count, int slot) {
  if (slot < 0 || slot >= count) return;
  char* path = slots[slot].exchange(nullptr);
  // Seen in this order (both sequentially consistent), a handler that could
  // still hold the path has set `ending` already.
  if (!ending.load()) delete[] path;
}

}  // namespace

int RemoveOnEndingSignal(const std::string& path) { return TakeSlot(filesToRemove, kSlots, path); }

void ForgetRemovalOnSignal(int slot) { FreeSlot(filesToRemove, kSlots, slot); }

int RemoveFolderOnEndingSignal(const std::string& path) { return TakeSlot(foldersToRemove, kFolderSlots, path); }

void ForgetFolderRemovalOnSignal(int slot) { FreeSlot(foldersToRemove, kFolderSlots, slot); }

void SetRunningChild(pid_t child) { runningChild.store(child); }

void EndingSignalsWaitForThePoll(void (*before)(int signalNumber)) {
  beforeEnding = before;
  waitForThePoll.store(true);
  InstallSignalCleanup();
}

void ActOnPendingEndingSignal() {
  const int signalNumber = pendingSignal.load();
  if (signalNumber == 0 || runningChild.load() > 0) return;
  if (beforeEnding != nullptr && waitForThePoll.load()) beforeEnding(signalNumber);
  CleanUpAndEndBy(signalNumber);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signalNumber : kEndingSignals) sigaddset(&held, signalNumber);
  pthread_sigmask(SIG_BLOCK, &held, &previous);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

void WritesPastTheSizeLimitFail() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}
