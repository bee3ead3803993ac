// The two small 60 x 40 icons each program draws from its icon files.
#pragma once

#include <cstdint>
#include <string>

constexpr int kIconColumns = 60;
constexpr int kIconRows = 40;
// What an icon file holds: a pixel code for each pixel, column by column.
constexpr int kIconBytes = kIconColumns * kIconRows;

// The palette entry an icon's pixel code is drawn in: code 0 black, code 2
// gold (179), any other code white (255).
inline int IconColourOfCode(uint8_t code) {
  switch (code) {
    case 0: return 0;
    case 2: return 179;
    default: return 255;
  }
}

// Reads the file's first 2400 bytes (60 columns of 40 pixel codes) afresh and
// draws the icon with its top-left pixel at (x, y), each code in its colour.
// A missing, short or unreadable file ends the program with the line
// NAME + " - nenesiel som!" and exit code 255.
void DrawIcon(const std::string& fileName, int x, int y);
