/*
 * Looks up the player's files by name in the current folder: each must be a regular file that
 * opens for reading and has at least the expected number of bytes. The first one to fail ends the
 * check, so whyNot names a single problem.
 */
#include "trakrender/input_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/screen.h"
#include "player/player_state.h"
#include "support/shared/icon.h"

namespace {

// A regular file that can be opened for reading, and its size.
bool ReadableFile(const std::string& path, off_t* size, std::string* why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *why = "not a file";
    return false;
  }
  // Opening is tried as well, because stat can succeed on a file this user has no right to read.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  std::fclose(file);
  *size = info.st_size;
  return true;
}

bool CheckPlayerFile(const std::string& name, off_t bytes, const std::string& neededFor, std::string* whyNot) {
  off_t size = 0;
  std::string why;
  if (!ReadableFile(name, &size, &why)) {
    *whyNot = "cannot read the player's " + neededFor + " " + name + " in this folder: " + why;
    return false;
  }
  // Only a shorter file is refused; extra bytes at the end pass.
  if (size < bytes) {
    *whyNot = "the player's " + neededFor + " " + name + " is too short (" + std::to_string(size) + " bytes, not " +
              std::to_string(bytes) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool CheckPlayerFiles(bool panel, std::string* whyNot) {
  if (!CheckPlayerFile(kPlayerPaletteFile, kPaletteBytes, "palette", whyNot)) return false;
  if (panel) {
    for (const char* icon : {kPlayerIconFileA, kPlayerIconFileB})
      if (!CheckPlayerFile(icon, kIconBytes, "icon", whyNot)) return false;
  }
  return true;
}
