#include "platform/screen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/own_files.h"
#include "platform/signal_cleanup.h"

namespace {

// The screen file's name in the private folder: "screen-" + pid + "-XXXXXX".
constexpr const char* kScreenFilePrefix = "screen-";

// Never destroyed: CloseScreen may come from a static object's destructor,
// run after this file's globals are gone, and must still find the whole path
// of the file it removes (and the string it clears).
std::string& screenPath = *new std::string;
int screenRemovalSlot = -1;
uint8_t* pixels = nullptr;
bool changed = true;
uint8_t palette[kPaletteBytes] = {};

// Removes the file that was made but could not be set up, and says why.
bool GiveUp(const std::string& path, const char* what, int error, std::string* whyNot) {
  *whyNot = std::string("cannot ") + what + " the screen file " + path + ": " + std::strerror(error);
  unlink(path.c_str());
  ForgetRemovalOnSignal(screenRemovalSlot);
  screenRemovalSlot = -1;
  return false;
}

}  // namespace

bool OpenScreen(std::string* whyNot) {
  if (pixels != nullptr) return true;
  std::string folder;
  if (!PrivateRunFolder(&folder, whyNot)) return false;
  // A killed run's screen file is removed here; a running program's stays.
  RemoveDeadLeftovers(folder, kScreenFilePrefix);
  WritesPastTheSizeLimitFail();

  std::string path;
  int fd = CreateOwnFile(folder, kScreenFilePrefix, &path, &screenRemovalSlot);
  if (fd < 0) {
    *whyNot = "cannot create the screen file in " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (ftruncate(fd, kScreenBytes) != 0) {
    const int error = errno;
    close(fd);
    return GiveUp(path, "size", error, whyNot);
  }
  void* map = mmap(nullptr, kScreenBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  const int error = errno;
  close(fd);
  if (map == MAP_FAILED) return GiveUp(path, "map", error, whyNot);
  pixels = static_cast<uint8_t*>(map);
  std::memset(pixels, 0, kScreenBytes);
  screenPath = path;
  setenv(kScreenVariable, screenPath.c_str(), 1);
  changed = true;
  return true;
}

void CloseScreen() {
  if (pixels == nullptr) return;
  munmap(pixels, kScreenBytes);
  pixels = nullptr;
  // Removed before it is forgotten: a signal in between removes it again,
  // which does no harm, where the other order could leave it behind.
  unlink(screenPath.c_str());
  ForgetRemovalOnSignal(screenRemovalSlot);
  screenRemovalSlot = -1;
  screenPath.clear();
  unsetenv(kScreenVariable);
}

bool ScreenIsOpen() { return pixels != nullptr; }
const std::string& ScreenPath() { return screenPath; }
uint8_t* ScreenPixels() { return pixels; }

void MarkScreenChanged() { changed = true; }
bool ScreenChanged() { return changed; }
void ClearScreenChanged() { changed = false; }

void SetPaletteEntries(const uint8_t rgb6[kPaletteBytes]) {
  for (int i = 0; i < kPaletteBytes; ++i) {
    uint8_t value = rgb6[i] & 0x3F;
    if (palette[i] != value) {
      palette[i] = value;
      changed = true;
    }
  }
}

const uint8_t* PaletteEntries() { return palette; }

void ExpandPalette(const uint8_t rgb6[kPaletteBytes], uint8_t rgb8[kPaletteBytes]) {
  for (int i = 0; i < kPaletteBytes; ++i) rgb8[i] = ExpandDacLevel(rgb6[i]);
}
