// The two small 60 x 40 icons each program draws from its icon files.
#pragma once

#include <string>

constexpr int kIconColumns = 60;
constexpr int kIconRows = 40;
// What an icon file holds: a pixel code for each pixel, column by column.
constexpr int kIconBytes = kIconColumns * kIconRows;

// Reads the file's first 2400 bytes (60 columns of 40 pixel codes) afresh and
// draws the icon with its top-left pixel at (x, y): code 0 black, code 2 gold
// (179), any other code white (255). A missing, short or unreadable file ends
// the program with the line NAME + " - nenesiel som!" and exit code 255.
void DrawIcon(const std::string& fileName, int x, int y);
