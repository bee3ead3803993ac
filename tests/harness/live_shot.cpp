/*
 * Copies the live screen, so later drawing leaves the shot unchanged.
 */
#include "tests/harness/live_shot.h"

#include "platform/screen.h"

ScreenShot ShotOfScreen() {
  ScreenShot shot;
  shot.width = kScreenWidth;
  shot.height = kScreenHeight;
  shot.indices.assign(ScreenPixels(), ScreenPixels() + kScreenBytes);
  const uint8_t* entries = PaletteEntries();
  shot.palette.resize(768);
  // 63 becomes 255 and 32 becomes 129, rounded down.
  for (int i = 0; i < 768; ++i) shot.palette[i] = static_cast<uint8_t>(entries[i] * 255 / 63);
  return shot;
}
