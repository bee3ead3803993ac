#include "trakpic/output_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The temporaries that exist right now, for the signal handler; plain arrays
// so the handler touches nothing but memory and unlink.
constexpr int kMostTemporaries = 8;
constexpr int kLongestPath = 4096;
char liveTemporaries[kMostTemporaries][kLongestPath];
volatile sig_atomic_t liveCount = 0;

void RememberTemporary(const std::string& path) {
  if (liveCount >= kMostTemporaries || path.size() >= kLongestPath) return;
  std::memcpy(liveTemporaries[liveCount], path.c_str(), path.size() + 1);
  liveCount = liveCount + 1;
}

void ForgetTemporary(const std::string& path) {
  for (int i = 0; i < liveCount; ++i) {
    if (path == liveTemporaries[i]) {
      std::memcpy(liveTemporaries[i], liveTemporaries[liveCount - 1], kLongestPath);
      liveCount = liveCount - 1;
      return;
    }
  }
}

void RemoveTemporariesAndDie(int signalNumber) {
  for (int i = 0; i < liveCount; ++i) unlink(liveTemporaries[i]);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string TemporaryPattern(const std::string& destination) {
  size_t slash = destination.rfind('/');
  std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool PrepareFile(const std::string& destination, const std::vector<uint8_t>& bytes, mode_t mode,
                 PendingFile* pending, std::string* whyNot) {
  struct stat status;
  if (stat(destination.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    *whyNot = "cannot write " + destination + ": " + std::strerror(EISDIR);
    return false;
  }
  std::string pattern = TemporaryPattern(destination);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    *whyNot = "cannot write " + destination + ": " + std::strerror(errno);
    return false;
  }
  std::string temporary(name.data());
  RememberTemporary(temporary);
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int failure = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    ForgetTemporary(temporary);
    *whyNot = "cannot write " + destination + ": " + std::strerror(failure);
    return false;
  }
  pending->destination = destination;
  pending->temporary = temporary;
  return true;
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
    int folder = open(FolderOf(file.destination).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  pending->clear();
  return true;
}

void DiscardFiles(std::vector<PendingFile>* pending) {
  for (const PendingFile& file : *pending) {
    unlink(file.temporary.c_str());
    ForgetTemporary(file.temporary);
  }
  pending->clear();
}

void RemoveTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}
