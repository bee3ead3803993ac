#include "trakpic/output_checks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_writes.h"

namespace {

// What tells two paths apart: the file itself when it exists, and in any case
// the folder it is in (device and inode) and its name there, so that two
// spellings of a file not made yet are found to be the same.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  bool folderKnown = false;
  dev_t folderDevice = 0;
  ino_t folderInode = 0;
  std::string name;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
  }
  identity.name = BaseName(path);
  if (stat(FolderOf(path).c_str(), &status) == 0) {
    identity.folderKnown = true;
    identity.folderDevice = status.st_dev;
    identity.folderInode = status.st_ino;
  }
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
  return a.folderKnown && b.folderKnown && a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
         a.name == b.name;
}

// What each output is called in a refusal.
constexpr const char* kOutputRoles[] = {"the program", "--raw", "--preview"};

}  // namespace

bool CheckOutputs(const std::string& picturePath, const std::string& palettePath, const std::string& programPath,
                  const std::string& rawPath, const std::string& previewPath, std::string* whyNot) {
  const FileIdentity picture = IdentityOf(picturePath);
  const FileIdentity palette = IdentityOf(palettePath);
  const std::string outputs[] = {programPath, rawPath, previewPath};
  FileIdentity identities[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& output = outputs[i];
    if (output.empty()) continue;
    const std::string refused = "cannot write " + output + ": ";
    struct stat status;
    if (stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      *whyNot = refused + (S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
      return false;
    }
    identities[i] = IdentityOf(output);
    if (SameFile(identities[i], picture)) {
      *whyNot = refused + "it is the same file as the picture " + picturePath;
      return false;
    }
    if (SameFile(identities[i], palette)) {
      *whyNot = refused + "it is the same file as the palette " + palettePath;
      return false;
    }
    for (int j = 0; j < i; ++j) {
      if (!outputs[j].empty() && SameFile(identities[i], identities[j])) {
        *whyNot = refused + kOutputRoles[i] + " names the same file as " + kOutputRoles[j];
        return false;
      }
    }
  }
  return true;
}
