#include "trakpic/output_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/file_writes.h"

namespace {

// The temporaries that exist right now, for the signal handler; plain arrays
// so the handler touches nothing but memory and unlink. A slot's path is
// written before the slot is marked as used, and it is marked free before it
// can be written again, so the handler never reads a half-written path.
constexpr int kMostTemporaries = 8;
constexpr int kLongestPath = 4096;
char liveTemporaries[kMostTemporaries][kLongestPath];
std::atomic<bool> slotUsed[kMostTemporaries];

void RememberTemporary(const std::string& path) {
  if (path.size() >= kLongestPath) return;
  for (int i = 0; i < kMostTemporaries; ++i) {
    if (slotUsed[i].load()) continue;
    std::memcpy(liveTemporaries[i], path.c_str(), path.size() + 1);
    slotUsed[i].store(true);
    return;
  }
}

void ForgetTemporary(const std::string& path) {
  for (int i = 0; i < kMostTemporaries; ++i)
    if (slotUsed[i].load() && path == liveTemporaries[i]) slotUsed[i].store(false);
}

void RemoveTemporariesAndDie(int signalNumber) {
  for (int i = 0; i < kMostTemporaries; ++i)
    if (slotUsed[i].load()) unlink(liveTemporaries[i]);
  // The signal is blocked while its handler runs: raised again with the
  // default action, it ends the process as soon as the handler returns.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// The signals whose default action ends the process and that a program may
// catch; SIGXFSZ is left out on purpose (it is ignored instead).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS, SIGSTKFLT};

std::string TemporaryPattern(const std::string& destination) {
  size_t slash = destination.rfind('/');
  std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

void RemoveTemporary(PendingFile* pending) {
  if (pending->fd >= 0) close(pending->fd);
  pending->fd = -1;
  unlink(pending->temporary.c_str());
  ForgetTemporary(pending->temporary);
}

}  // namespace

OutputModes ModesFromUmask() { return {NewFileMode(0777), NewFileMode(0666)}; }

bool OpenPendingFile(const std::string& destination, mode_t mode, PendingFile* pending, std::string* whyNot) {
  std::string pattern = TemporaryPattern(destination);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // A signal between making the file and remembering it would leave it
  // behind: signals wait until it is remembered.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  int fd = mkostemp(name.data(), O_CLOEXEC);
  int failure = errno;
  if (fd >= 0) RememberTemporary(name.data());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    *whyNot = "cannot write " + destination + ": " + std::strerror(failure);
    return false;
  }
  pending->destination = destination;
  pending->temporary = name.data();
  pending->fd = fd;
  pending->mode = mode;
  return true;
}

bool FillPendingFile(PendingFile* pending, const std::vector<uint8_t>& bytes, std::string* whyNot) {
  bool ok = WriteAll(pending->fd, bytes.data(), bytes.size()) && fchmod(pending->fd, pending->mode) == 0 &&
            fsync(pending->fd) == 0;
  int failure = errno;
  if (close(pending->fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  pending->fd = -1;
  if (!ok) {
    RemoveTemporary(pending);
    *whyNot = "cannot write " + pending->destination + ": " + std::strerror(failure);
  }
  return ok;
}

bool CommitFiles(std::vector<PendingFile>* pending, std::string* whyNot) {
  for (size_t i = 0; i < pending->size(); ++i) {
    const PendingFile& file = (*pending)[i];
    if (rename(file.temporary.c_str(), file.destination.c_str()) != 0) {
      *whyNot = "cannot write " + file.destination + ": " + std::strerror(errno);
      pending->erase(pending->begin(), pending->begin() + static_cast<long>(i));
      DiscardFiles(pending);
      return false;
    }
    ForgetTemporary(file.temporary);
    // Make the rename itself durable.
    SyncFolder(FolderOf(file.destination));
  }
  pending->clear();
  return true;
}

void DiscardFiles(std::vector<PendingFile>* pending) {
  for (PendingFile& file : *pending) RemoveTemporary(&file);
  pending->clear();
}

namespace {

// A signal that was ignored when the run began (nohup, a background job)
// stays ignored.
void CatchUnlessIgnored(int signalNumber) {
  struct sigaction now {};
  if (sigaction(signalNumber, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void RemoveTemporariesOnSignals() {
  for (int signalNumber : kEndingSignals) CatchUnlessIgnored(signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) CatchUnlessIgnored(signalNumber);
  signal(SIGXFSZ, SIG_IGN);
}
