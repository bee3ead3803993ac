/*
 * Settles from the environment whether a run is headless.
 */
#include "platform/run_mode.h"

#include <cstdlib>
#include <cstring>

bool HeadlessMode() {
  static const bool headless = [] {
    const char* value = std::getenv(kHeadlessVariable);
    // Even "no" or "00" means headless.
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
  }();
  return headless;
}
