#include "trakgpx/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_writes.h"
#include "platform/own_files.h"
#include "platform/signal_cleanup.h"

namespace {

constexpr const char* kTemporaryPrefix = ".trakgpx-";

bool Cannot(const std::string& path, const std::string& why, std::string* whyNot) {
  *whyNot = "cannot write " + path + ": " + why;
  return false;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* whyNot) {
  if (path.empty()) return Cannot(path, std::strerror(ENOENT), whyNot);
  if (path.back() == '/') return Cannot(path, std::strerror(EISDIR), whyNot);
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Cannot(path, std::strerror(EISDIR), whyNot);
  if (replacing && !S_ISREG(old.st_mode)) return Cannot(path, "not a regular file", whyNot);
  // The rename needs only the folder's permission: a file its owner made
  // read-only, or one this user may not write, is refused before it.
  if (replacing && ((old.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0))
    return Cannot(path, std::strerror(EACCES), whyNot);

  const std::string folder = FolderOf(path);
  RemoveDeadLeftovers(folder, kTemporaryPrefix);
  // Beyond the file-size limit the write fails (and is said) instead of
  // SIGXFSZ ending the run with the temporary left behind.
  WritesPastTheSizeLimitFail();
  std::string temporary;
  int removalSlot = -1;
  const int fd = CreateOwnFile(folder, kTemporaryPrefix, &temporary, &removalSlot);
  if (fd < 0) return Cannot(path, std::strerror(errno), whyNot);
  // Best effort: some file systems (FAT) keep no permissions.
  (void)fchmod(fd, replacing ? (old.st_mode & 07777) : NewFileMode(0666));
  errno = 0;
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  const bool renamed = written && rename(temporary.c_str(), path.c_str()) == 0;
  // A write that wrote nothing sets no errno.
  const int failure = errno != 0 ? errno : EIO;
  if (!renamed) unlink(temporary.c_str());
  ForgetRemovalOnSignal(removalSlot);
  if (!renamed) return Cannot(path, std::strerror(failure), whyNot);
  // In place, so written, though a power cut might still undo the rename.
  errno = 0;
  if (!SyncFolder(folder))
    std::fprintf(stderr, "trakgpx: %s is written, but its folder could not be synced: %s\n", path.c_str(),
                 std::strerror(errno != 0 ? errno : EIO));
  return true;
}
