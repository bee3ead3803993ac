/*
 * Builds an output under a temporary name and moves it to its destination in one rename. One of
 * the two open functions fills the OutputTarget, the write functions add bytes or files to the
 * temporary, and then CommitOutput or DiscardOutput ends its life. The target carries the state
 * between them: an open descriptor for a file, none for a folder, and the slot under which the
 * temporary is registered for removal on a signal. When CommitOutput fails before its rename
 * succeeds, the temporary stays registered and named, so DiscardOutput can still remove it.
 */
#include "trakrender/output_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writes.h"
#include "platform/own_files.h"
#include "platform/signal_cleanup.h"

namespace {

// Creation and the clearing of leftovers share this prefix; if they differed, what a killed run
// left would no longer be found.
constexpr const char* kTemporaryPrefix = ".trakrender-";

bool Cannot(const std::string& what, int error, std::string* whyNot) {
  *whyNot = "cannot write " + what + ": " + std::strerror(error);
  return false;
}

bool SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// The temporary is no longer ours: an ending signal leaves it alone.
void LetGoOfTemporary(OutputTarget* target) {
  if (target->folder) {
    ForgetFolderRemovalOnSignal(target->removalSlot);
  } else {
    ForgetRemovalOnSignal(target->removalSlot);
  }
  // An empty name is what DiscardOutput takes as nothing left to remove.
  target->removalSlot = -1;
  target->temporary.clear();
}

// What killed runs left in the folder: their files and their frame folders.
void RemoveKilledRunsLeftovers(const std::string& folder) {
  RemoveDeadLeftovers(folder, kTemporaryPrefix);
  RemoveDeadLeftoverFolders(folder, kTemporaryPrefix);
}

}  // namespace

bool OpenOutputFile(const std::string& destination, OutputTarget* target, std::string* whyNot) {
  // A failing stat is no error here, since the destination usually does not exist yet. An existing
  // folder is refused now rather than at the rename, after all the work.
  struct stat info {};
  if (stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Cannot(destination, EISDIR, whyNot);
  const std::string folder = FolderOf(destination);
  RemoveKilledRunsLeftovers(folder);
  target->destination = destination;
  target->folder = false;
  target->fd = CreateOwnFile(folder, kTemporaryPrefix, &target->temporary, &target->removalSlot);
  if (target->fd < 0) return Cannot(destination, errno, whyNot);
  return true;
}

bool OpenOutputFolder(const std::string& destination, OutputTarget* target, std::string* whyNot) {
  // Without its trailing slashes the name means the entry itself, so lstat sees a link as a link:
  // "frames//" becomes "frames". A lone "/" is kept.
  std::string name = destination;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat info {};
  if (lstat(name.c_str(), &info) == 0) {
    // A link to a folder is refused too, because rename cannot put a folder in place of a link.
    if (!S_ISDIR(info.st_mode)) return Cannot(destination, ENOTDIR, whyNot);
    // Frames replace an empty folder only: nothing of the user's is lost.
    DIR* existing = opendir(name.c_str());
    if (existing == nullptr) return Cannot(destination, errno, whyNot);
    bool empty = true;
    while (dirent* item = readdir(existing))
      if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) empty = false;
    closedir(existing);
    if (!empty) {
      *whyNot = "cannot write " + destination + ": the folder is there and not empty";
      return false;
    }
  }
  const std::string folder = FolderOf(name);
  RemoveKilledRunsLeftovers(folder);
  target->destination = name;
  target->folder = true;
  if (!CreateOwnFolder(folder, kTemporaryPrefix, &target->temporary, &target->removalSlot))
    return Cannot(destination, errno, whyNot);
  return true;
}

bool WriteFileInFolder(const OutputTarget& target, const std::string& name, const std::vector<uint8_t>& bytes,
                       std::string* whyNot) {
  const std::string path = target.temporary + "/" + name;
  // O_EXCL makes a second file of the same name an error instead of overwriting the first.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode(0666));
  if (fd < 0) return Cannot(target.destination + "/" + name, errno, whyNot);
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  // Kept before close, which may change errno. If both the write and the close fail, the write's
  // error is the one reported.
  const int error = errno;
  if (close(fd) != 0 || !written) return Cannot(target.destination + "/" + name, written ? errno : error, whyNot);
  return true;
}

bool WriteOutputBytes(const OutputTarget& target, const std::vector<uint8_t>& bytes, std::string* whyNot) {
  return WriteAll(target.fd, bytes.data(), bytes.size()) || Cannot(target.destination, errno, whyNot);
}

bool CommitOutput(OutputTarget* target, std::string* whyNot) {
  if (target->folder) {
    // The frames are synced one by one, then the folder that holds them.
    DIR* frames = opendir(target->temporary.c_str());
    if (frames == nullptr) return Cannot(target->destination, errno, whyNot);
    bool synced = true;
    while (dirent* item = readdir(frames))
      if (item->d_name[0] != '.') synced &= SyncPath(target->temporary + "/" + item->d_name, O_RDONLY);
    closedir(frames);
    // The folder is synced after its files, so that its entries reach the disk as well as their
    // contents.
    if (!synced || !SyncPath(target->temporary, O_RDONLY | O_DIRECTORY) ||
        chmod(target->temporary.c_str(), NewFileMode(0777)) != 0)
      return Cannot(target->destination, errno, whyNot);
  } else {
    if (fsync(target->fd) != 0 || fchmod(target->fd, NewFileMode(0666)) != 0)
      return Cannot(target->destination, errno, whyNot);
    const int fd = target->fd;
    // Cleared before close, so that DiscardOutput does not close the same number again, even when
    // this close reports an error.
    target->fd = -1;
    if (close(fd) != 0) return Cannot(target->destination, errno, whyNot);
  }
  // The temporary is in the destination's own folder, so the rename stays on one file system. It
  // replaces an existing file in one step, but a folder only if that is empty.
  if (rename(target->temporary.c_str(), target->destination.c_str()) != 0) {
    const int error = errno;
    // Something may have been put into the folder since OpenOutputFolder found it empty. Systems
    // report this with either code.
    if (error == ENOTEMPTY || error == EEXIST) {
      *whyNot = "cannot write " + target->destination + ": the folder is there and not empty";
      return false;
    }
    return Cannot(target->destination, error, whyNot);
  }
  // Renamed: the file is the user's now, no longer ours to remove.
  LetGoOfTemporary(target);
  // The rename is an entry in the parent folder, so that folder is synced for the new name to last
  // through a crash.
  SyncFolder(FolderOf(target->destination));
  return true;
}

void DiscardOutput(OutputTarget* target) {
  if (target->fd >= 0) close(target->fd);
  target->fd = -1;
  if (!target->temporary.empty()) {
    if (target->folder) {
      if (DIR* frames = opendir(target->temporary.c_str())) {
        // rmdir takes only an empty folder, so the files go first. One level is enough, as
        // WriteFileInFolder makes no subfolders.
        while (dirent* item = readdir(frames))
          if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            unlink((target->temporary + "/" + item->d_name).c_str());
        closedir(frames);
      }
      rmdir(target->temporary.c_str());
    } else {
      unlink(target->temporary.c_str());
    }
  }
  // Removed before it is forgotten, so a signal in between finds nothing worse.
  LetGoOfTemporary(target);
}
