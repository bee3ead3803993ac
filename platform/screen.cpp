#include "platform/screen.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string screenPath;
uint8_t* pixels = nullptr;
bool changed = true;
uint8_t palette[768] = {};

// The path is copied here too so the signal handler can remove the file
// without touching std::string.
char screenPathForSignal[512] = {};

void RemoveScreenOnSignal(int signalNumber) {
  if (screenPathForSignal[0] != '\0') unlink(screenPathForSignal);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

std::string ScreenFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0' && access(runtime, W_OK) == 0) return runtime;
  return "/tmp";
}

}  // namespace

bool OpenScreen(std::string* whyNot) {
  if (pixels != nullptr) return true;
  std::string pattern = ScreenFolder() + "/trak-screen-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    *whyNot = "cannot create the screen file " + pattern + ": " + std::strerror(errno);
    return false;
  }
  fchmod(fd, 0600);
  if (ftruncate(fd, kScreenBytes) != 0) {
    *whyNot = "cannot size the screen file " + pattern + ": " + std::strerror(errno);
    close(fd);
    unlink(pattern.c_str());
    return false;
  }
  void* map = mmap(nullptr, kScreenBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) {
    *whyNot = "cannot map the screen file " + pattern + ": " + std::strerror(errno);
    unlink(pattern.c_str());
    return false;
  }
  pixels = static_cast<uint8_t*>(map);
  std::memset(pixels, 0, kScreenBytes);
  screenPath = pattern;
  std::strncpy(screenPathForSignal, pattern.c_str(), sizeof screenPathForSignal - 1);
  setenv(kScreenVariable, screenPath.c_str(), 1);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signalNumber, RemoveScreenOnSignal);
  changed = true;
  return true;
}

void CloseScreen() {
  if (pixels == nullptr) return;
  munmap(pixels, kScreenBytes);
  pixels = nullptr;
  unlink(screenPath.c_str());
  screenPathForSignal[0] = '\0';
  screenPath.clear();
  unsetenv(kScreenVariable);
}

bool ScreenIsOpen() { return pixels != nullptr; }
const std::string& ScreenPath() { return screenPath; }
uint8_t* ScreenPixels() { return pixels; }

void MarkScreenChanged() { changed = true; }
bool ScreenChanged() { return changed; }
void ClearScreenChanged() { changed = false; }

void SetPaletteEntries(const uint8_t rgb6[768]) {
  for (int i = 0; i < 768; ++i) {
    uint8_t value = rgb6[i] & 0x3F;
    if (palette[i] != value) {
      palette[i] = value;
      changed = true;
    }
  }
}

const uint8_t* PaletteEntries() { return palette; }

void ExpandPalette(const uint8_t rgb6[768], uint8_t rgb8[768]) {
  for (int i = 0; i < 768; ++i) rgb8[i] = ExpandDacLevel(rgb6[i]);
}
