/*
 * Makes files and folders whose names carry the process id, and clears away those whose process
 * has ended. The creating functions build a name pattern, let the system fill in its random part,
 * and register the result for removal on an ending signal. The cleanup reads the id back out of
 * each name, so OwnName and PidInName must agree on the format. Ownership and type are checked
 * before anything is deleted.
 */
#include "platform/own_files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/signal_cleanup.h"

namespace {

constexpr std::size_t kRandomLetters = 6;  // mkstemp's XXXXXX

// Makes the folder if it is missing and says whether it may hold our files.
bool UsableFolder(const std::string& folder) {
  // An existing name passes here whatever it is; the open and fstat below decide whether it is a
  // folder of this user.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // The checks and the mode change go through this descriptor, so they concern the same folder
  // even if the name is moved meanwhile.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool usable = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
  // Mode 0755 & 077 leaves 055, so the mode is cut to 0700; a folder already at 0700 is left
  // alone.
  if (usable && (info.st_mode & 077) != 0) usable = fchmod(fd, 0700) == 0;
  close(fd);
  return usable;
}

std::string TemporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  // A relative or empty TMPDIR counts as unset.
  return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

// The process id in a name made by CreateOwnFile, or 0 when the name is not one.
pid_t PidInName(const std::string& name, const std::string& prefix) {
  // With the prefix "save-", "save-4021-aB3dE9" has its dash at 9 and a size of 16, which is 9 + 1
  // + 6, and gives 4021.
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t at = prefix.size();
  std::size_t dash = name.find('-', at);
  // Ten digits are enough for the largest id accepted, 2147483647, and keep the sum below from
  // overflowing. Ids are written without a leading zero.
  if (dash == std::string::npos || dash == at || dash - at > 10 || name[at] == '0') return 0;
  long long pid = 0;
  for (std::size_t i = at; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  if (name.size() != dash + 1 + kRandomLetters) return 0;
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
  }
  // Ten digits can still exceed a 32-bit id. Such a name gives 0, which the cleanup skips; passed
  // to kill, 0 would mean the caller's process group.
  return pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// A process we may not signal (another user's) is alive too.
bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

std::string OwnName(const std::string& folder, const std::string& prefix) {
  return folder + "/" + prefix + std::to_string(getpid()) + "-" + std::string(kRandomLetters, 'X');
}

// A dead run's folder: its regular files of this user, then the folder (which
// stays when anything else is left in it).
void RemoveLeftoverFolder(int parentFd, const std::string& name) {
  const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* directory = fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return;
  }
  while (dirent* item = readdir(directory)) {
    struct stat info {};
    if (fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // The entries "." and ".." are directories, so this test passes over them too.
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(fd, item->d_name, 0);
  }
  // This also closes fd, which belongs to the stream once fdopendir succeeds.
  closedir(directory);
  unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

enum class LeftoverKind { File, Folder };

void RemoveDeadOfKind(const std::string& folder, const std::string& prefix, LeftoverKind kind) {
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return;
  const int folderFd = dirfd(directory);
  while (dirent* item = readdir(directory)) {
    const std::string name = item->d_name;
    pid_t pid = PidInName(name, prefix);
    // An id since reused by another process counts as alive, so that leftover stays until a later
    // cleanup finds the id free.
    if (pid == 0 || ProcessAlive(pid)) continue;
    struct stat info {};
    if (fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != geteuid()) continue;
    if (kind == LeftoverKind::File && S_ISREG(info.st_mode)) unlinkat(folderFd, name.c_str(), 0);
    if (kind == LeftoverKind::Folder && S_ISDIR(info.st_mode)) RemoveLeftoverFolder(folderFd, name);
  }
  closedir(directory);
}

}  // namespace

bool PrivateRunFolder(std::string* folder, std::string* whyNot) {
  std::string tried;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    std::string candidate = std::string(runtime) + "/trak";
    if (UsableFolder(candidate)) {
      *folder = candidate;
      return true;
    }
    tried = candidate + " nor ";
  }
  std::string candidate = TemporaryBase() + "/trak-" + std::to_string(geteuid());
  if (UsableFolder(candidate)) {
    *folder = candidate;
    return true;
  }
  *whyNot = "cannot use " + tried + candidate + " as a private folder (a folder of this user, not a link)";
  return false;
}

int CreateOwnFile(const std::string& folder, const std::string& prefix, std::string* path, int* slot) {
  std::string pattern = OwnName(folder, prefix);
  // Must stand before the creation and last until the name is registered; a signal in between
  // would leave the file behind.
  EndingSignalsHeld held;
  // The X's are overwritten in place, so pattern then holds the real name.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  *path = pattern;
  *slot = RemoveOnEndingSignal(pattern);
  return fd;
}

bool LinkOwnFile(const std::string& path, const std::string& folder, const std::string& prefix, std::string* secondName,
                 int* slot) {
  std::string pattern = OwnName(folder, prefix);
  EndingSignalsHeld held;
  // mkostemp finds a free name; it holds our process id, so once the empty
  // file is gone again no other run takes it.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  // link does not replace an existing name, so the placeholder has to go first.
  unlink(pattern.c_str());
  if (link(path.c_str(), pattern.c_str()) != 0) return false;
  *secondName = pattern;
  *slot = RemoveOnEndingSignal(pattern);
  return true;
}

bool CreateOwnFolder(const std::string& folder, const std::string& prefix, std::string* path, int* slot) {
  std::string pattern = OwnName(folder, prefix);
  EndingSignalsHeld held;
  if (mkdtemp(pattern.data()) == nullptr) return false;
  *path = pattern;
  *slot = RemoveFolderOnEndingSignal(pattern);
  return true;
}

void RemoveDeadLeftovers(const std::string& folder, const std::string& prefix) {
  RemoveDeadOfKind(folder, prefix, LeftoverKind::File);
}

void RemoveDeadLeftoverFolders(const std::string& folder, const std::string& prefix) {
  RemoveDeadOfKind(folder, prefix, LeftoverKind::Folder);
}
