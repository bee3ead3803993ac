// Putting the screen into the 1024 x 768, 256-colour mode, loading the
// program's palette and making the linked stroke fonts available.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"  // kPaletteBytes

// The old programs installed the "SVGA256" driver for mode 4; ours is built
// in: the shared screen plus a window titled windowTitle (or none, headless).
// When no window can be opened the program ends with one line saying why.
void InitGraphics(const std::string& windowTitle);

// Reads the 768-byte palette file as one record and loads it. A short or
// missing file is not reported: what was read is loaded, the rest is 0 (also
// when an earlier load filled it).
void LoadPalette(const std::string& fileName);

// Loads entries 0..255, red, green, blue each, in the order the DAC took them.
void SetVgaPalette(const uint8_t table[kPaletteBytes]);

// Registers Gothic, SansSerif, Small and Triplex in that order; a font that
// cannot be registered ends the program with exit code 1.
void RegisterFonts();
