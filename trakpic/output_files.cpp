#include "trakpic/output_files.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writes.h"
#include "platform/own_files.h"
#include "platform/signal_cleanup.h"

namespace {

constexpr const char* kTemporaryPrefix = ".trakpic-";

// Every signal blocked for the calling thread while it lasts: the tool
// handles every ending signal, not only the four EndingSignalsHeld holds.
struct EverySignalHeld {
  EverySignalHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
  }
  ~EverySignalHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  EverySignalHeld(const EverySignalHeld&) = delete;
  EverySignalHeld& operator=(const EverySignalHeld&) = delete;
  sigset_t previous;
};

std::string CannotWrite(const std::string& destination, int error) {
  return "cannot write " + destination + ": " + std::strerror(error);
}

// Removed before it is forgotten, so a signal in between finds nothing worse.
void RemoveTemporary(PendingFile* pending) {
  if (pending->fd >= 0) close(pending->fd);
  pending->fd = -1;
  unlink(pending->temporary.c_str());
  ForgetRemovalOnSignal(pending->removalSlot);
  pending->removalSlot = -1;
}

// A destination's old file, kept under a name of our own while the outputs
// are renamed, to be put back should a later rename fail.
struct OldFile {
  std::string keptAs;  // empty: nothing was there
  int removalSlot = -1;
};

// False when something is there but cannot be kept (errno says why): a
// folder that took the destination's place during the run is told as such,
// as the rename over it would fail.
bool KeepOldFile(const std::string& destination, OldFile* old) {
  struct stat status {};
  if (lstat(destination.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return LinkOwnFile(destination, FolderOf(destination), kTemporaryPrefix, &old->keptAs, &old->removalSlot);
}

// The destination as it was: its old file back, or no file when there was none.
void PutBack(const std::string& destination, OldFile* old) {
  if (old->keptAs.empty()) {
    unlink(destination.c_str());
  } else {
    rename(old->keptAs.c_str(), destination.c_str());
  }
  ForgetRemovalOnSignal(old->removalSlot);
  old->removalSlot = -1;
  old->keptAs.clear();
  SyncFolder(FolderOf(destination));
}

// The old file is not needed any more.
void DropOldFile(OldFile* old) {
  if (!old->keptAs.empty()) unlink(old->keptAs.c_str());
  ForgetRemovalOnSignal(old->removalSlot);
  old->removalSlot = -1;
  old->keptAs.clear();
}

}  // namespace

OutputModes ModesFromUmask() { return {NewFileMode(0777), NewFileMode(0666)}; }

bool OpenPendingFile(const std::string& destination, mode_t mode, PendingFile* pending, std::string* whyNot) {
  const std::string folder = FolderOf(destination);
  RemoveDeadLeftovers(folder, kTemporaryPrefix);
  {
    // A signal between making the file and remembering it would leave it
    // behind: signals wait until it is remembered.
    EverySignalHeld held;
    pending->fd = CreateOwnFile(folder, kTemporaryPrefix, &pending->temporary, &pending->removalSlot);
    if (pending->fd < 0) {
      *whyNot = CannotWrite(destination, errno);
      return false;
    }
  }
  pending->destination = destination;
  pending->mode = mode;
  return true;
}

bool FillPendingFile(PendingFile* pending, std::initializer_list<const std::vector<uint8_t>*> parts,
                     std::string* whyNot) {
  bool ok = true;
  for (const std::vector<uint8_t>* part : parts) ok = ok && WriteAll(pending->fd, part->data(), part->size());
  ok = ok && fchmod(pending->fd, pending->mode) == 0 && fsync(pending->fd) == 0;
  int failure = errno;
  if (close(pending->fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  pending->fd = -1;
  if (!ok) {
    RemoveTemporary(pending);
    *whyNot = CannotWrite(pending->destination, failure);
  }
  return ok;
}

bool CommitFiles(std::vector<PendingFile>* pending, std::string* whyNot) {
  // A signal waits until the outputs are all renamed or all put back.
  EverySignalHeld held;
  std::vector<OldFile> old(pending->size());
  for (size_t i = 0; i < pending->size(); ++i) {
    PendingFile& file = (*pending)[i];
    // Nothing is renamed after the last one, so its old file need not be kept.
    const bool keepOld = i + 1 < pending->size();
    if ((keepOld && !KeepOldFile(file.destination, &old[i])) ||
        rename(file.temporary.c_str(), file.destination.c_str()) != 0) {
      *whyNot = CannotWrite(file.destination, errno);
      DropOldFile(&old[i]);
      for (size_t done = i; done-- > 0;) PutBack((*pending)[done].destination, &old[done]);
      pending->erase(pending->begin(), pending->begin() + static_cast<long>(i));
      DiscardFiles(pending);
      return false;
    }
    // Renamed: the file is the user's now, no longer ours to remove.
    ForgetRemovalOnSignal(file.removalSlot);
    file.removalSlot = -1;
    // Make the rename itself durable, before the next one.
    SyncFolder(FolderOf(file.destination));
  }
  for (OldFile& file : old) DropOldFile(&file);
  pending->clear();
  return true;
}

void DiscardFiles(std::vector<PendingFile>* pending) {
  for (PendingFile& file : *pending) RemoveTemporary(&file);
  pending->clear();
}

void RemoveTemporariesOnSignals() {
  InstallSignalCleanupOnEveryEndingSignal();
  WritesPastTheSizeLimitFail();
}
