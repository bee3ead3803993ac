#include "trakpic/output_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writes.h"
#include "platform/signal_cleanup.h"

namespace {

std::string TemporaryPattern(const std::string& destination) {
  size_t slash = destination.rfind('/');
  std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

// Removed before it is forgotten, so a signal in between finds nothing worse.
void RemoveTemporary(PendingFile* pending) {
  if (pending->fd >= 0) close(pending->fd);
  pending->fd = -1;
  unlink(pending->temporary.c_str());
  ForgetRemovalOnSignal(pending->removalSlot);
  pending->removalSlot = -1;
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
  if (fd >= 0) pending->removalSlot = RemoveOnEndingSignal(name.data());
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
    PendingFile& file = (*pending)[i];
    if (rename(file.temporary.c_str(), file.destination.c_str()) != 0) {
      *whyNot = "cannot write " + file.destination + ": " + std::strerror(errno);
      pending->erase(pending->begin(), pending->begin() + static_cast<long>(i));
      DiscardFiles(pending);
      return false;
    }
    // Renamed: the file is the user's now, no longer ours to remove.
    ForgetRemovalOnSignal(file.removalSlot);
    file.removalSlot = -1;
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

void RemoveTemporariesOnSignals() {
  InstallSignalCleanupOnEveryEndingSignal();
  WritesPastTheSizeLimitFail();
}
