#include "trakpic/palette_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/screen.h"  // kPaletteBytes

namespace {

constexpr long kPaletteFileBytes = kPaletteBytes;

}  // namespace

bool ReadPaletteFile(const std::string& path, Palette* palette, std::string* whyNot) {
  // Non-blocking, so a FIFO given as the palette cannot hang the opening;
  // only a regular file is read.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *whyNot = "cannot read palette " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *whyNot = "cannot read palette " + path + ": " +
              (S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
    return false;
  }
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    *whyNot = "cannot read palette " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  // One byte more than a palette holds, to tell an exact size from a longer file.
  uint8_t bytes[kPaletteFileBytes + 1];
  size_t count = std::fread(bytes, 1, sizeof bytes, file);
  bool readFailed = std::ferror(file) != 0;
  int readErrno = errno;
  std::fclose(file);
  if (readFailed) {
    *whyNot = "cannot read palette " + path + ": " + std::strerror(readErrno);
    return false;
  }
  if (static_cast<long>(count) != kPaletteFileBytes) {
    *whyNot = "bad palette file " + path + ": it must be exactly 768 bytes (256 x red, green, blue)";
    return false;
  }
  for (long i = 0; i < kPaletteFileBytes; ++i) {
    if (bytes[i] > 63) {
      *whyNot = "bad palette file " + path + ": entry " + std::to_string(i / 3) +
                " has a value above 63 (the values are 6-bit)";
      return false;
    }
    palette->rgb[i / 3][i % 3] = ExpandDacLevel(bytes[i]);
  }
  return true;
}
