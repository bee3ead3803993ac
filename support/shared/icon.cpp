#include "support/shared/icon.h"

#include <cstdint>
#include <cstdio>

#include "platform/draw.h"
#include "platform/program_exit.h"

namespace {

constexpr int kColumns = 60;
constexpr int kRows = 40;

int ColourOfCode(uint8_t code) {
  switch (code) {
    case 0: return 0;
    case 2: return 179;
    default: return 255;
  }
}

}  // namespace

void DrawIcon(const std::string& fileName, int x, int y) {
  uint8_t codes[kColumns * kRows];
  std::size_t got = 0;
  if (std::FILE* file = std::fopen(fileName.c_str(), "rb")) {
    got = std::fread(codes, 1, sizeof codes, file);
    std::fclose(file);
  }
  if (got != sizeof codes) EndProgram(255, {fileName + " - nenesiel som!"});
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) PutPixel(x + c, y + r, ColourOfCode(codes[kRows * c + r]));
}
