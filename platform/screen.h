// The one 1024 x 768 screen both programs draw on: a byte per pixel, a palette
// index, row by row from the top left. It lives in a memory-mapped file that
// child processes (the background picture programs) find through TRAK_SCREEN
// and paint directly, as DOS programs painted the video memory they shared.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
// A palette: 256 colours of red, green and blue.
constexpr int kPaletteBytes = 256 * 3;
constexpr const char* kScreenVariable = "TRAK_SCREEN";

// Creates the screen file (mode 0600, named with the process id in the private
// folder of own_files.h, after removing the screen files killed runs left
// there), maps it, fills it with colour 0 and publishes its path in
// TRAK_SCREEN. An ending signal removes it, after ending a running child
// (signal_cleanup.h). Returns false with a reason when the file cannot be made.
bool OpenScreen(std::string* whyNot);
// Unmaps and removes the screen file. Safe to call twice or before OpenScreen,
// and from a static object's destructor.
void CloseScreen();
bool ScreenIsOpen();
const std::string& ScreenPath();

// Row-major pixels; valid while the screen is open. Drawing code writes
// through the primitives (draw.h), which keep the change mark below.
uint8_t* ScreenPixels();

// Change mark: set whenever a pixel or palette entry really changed (or a
// child may have painted), cleared when the display has shown the screen.
void MarkScreenChanged();
bool ScreenChanged();
void ClearScreenChanged();

// The palette: 256 entries of red, green, blue with 6 significant bits each,
// as the VGA DAC took them. Values are masked to 6 bits when set.
void SetPaletteEntries(const uint8_t rgb6[kPaletteBytes]);
const uint8_t* PaletteEntries();

// The VGA DAC took 6 bits a channel; shown, a level v becomes v << 2 | v >> 4,
// so 0 stays black and 63 is full white. Everything that shows or saves the
// colours (the window, the screen shots, the picture maker) expands them here.
constexpr uint8_t ExpandDacLevel(uint8_t level6) {
  level6 &= 0x3F;
  return static_cast<uint8_t>(level6 << 2 | level6 >> 4);
}
void ExpandPalette(const uint8_t rgb6[kPaletteBytes], uint8_t rgb8[kPaletteBytes]);
