#include "support/files/file_helpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_directory.h"
#include "platform/file_writes.h"

bool FileExists(const std::string& name) {
  uint8_t attributes = 0;
  if (!GetFileAttributes(name, &attributes)) return false;
  return (attributes & (kAttrDirectory | kAttrVolumeLabel)) == 0;
}

std::string StripExtension(const std::string& name) { return name.substr(0, name.find('.')); }

std::string SizeText(int32_t size) {
  const bool megabytes = size >= 1000000;
  const int64_t divisor = megabytes ? 1000000 : 1024;
  // The quotient is rounded to hundredths in exact integer arithmetic, half a
  // hundredth away from zero: the result is what the decimal value of
  // size / divisor gives, also where a binary fraction could not hold it
  // (1,005,000 bytes are exactly 1.005 MB and read 1.01 MB).
  const int64_t magnitude = size < 0 ? -static_cast<int64_t>(size) : size;
  int64_t hundredths = magnitude * 100 / divisor;
  if (2 * (magnitude * 100 % divisor) >= divisor) ++hundredths;
  std::string fraction = std::to_string(hundredths % 100);
  std::string number = (size < 0 ? "-" : "") + std::to_string(hundredths / 100) + "." +
                       (fraction.size() < 2 ? "0" : "") + fraction;
  // Deliberate, as the original did: "1.46" below 1,457,664 bytes reads 1.45,
  // whatever the unit, so 1,490..1,500 bytes read 1.45 KB as well.
  if (number == "1.46" && size < 1457664) number = "1.45";
  return number + (megabytes ? " MB" : " KB");
}

int32_t FileSizeOf(const std::string& name) {
  std::vector<DirectoryEntry> found = FindFiles(name, kAttrAll & ~kAttrDirectory);
  if (found.empty()) return -1;
  // The search ignores case; where a file of exactly this name is among the
  // matches it is the one meant (a Linux folder may hold "a.trp" and "A.TRP").
  const std::string bareName = BaseName(name);
  const DirectoryEntry* chosen = &found.front();
  for (const DirectoryEntry& entry : found)
    if (entry.name == bareName) {
      chosen = &entry;
      break;
    }
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(chosen->size > kLargest ? kLargest : chosen->size);
}

std::string ReadFileStart(const std::string& name, std::size_t maxBytes) {
  std::string ignored;
  return ReadFileStart(name, maxBytes, &ignored);
}

std::string ReadFileStart(const std::string& name, std::size_t maxBytes, std::string* whyNot) {
  std::string bytes;
  whyNot->clear();
  if (name.empty() || name.find('\0') != std::string::npos) {
    *whyNot = std::strerror(ENOENT);
    return bytes;
  }
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *whyNot = std::strerror(errno);
    return bytes;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    *whyNot = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *whyNot = "not a file";
  } else {
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
      ssize_t n = read(fd, bytes.data() + got, maxBytes - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) *whyNot = std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return bytes;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsBackgroundProgram(const std::string& name) {
  // ReadFileStart reads regular files only (links followed), never a folder,
  // a FIFO or a device.
  if (!IsPlainFileName(name)) return false;
  const std::string start = ReadFileStart(name, 3);
  return start.size() == 3 && static_cast<unsigned char>(start[2]) == 255;
}
