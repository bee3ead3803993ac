#include "support/shared/icon.h"

#include <cstdint>

#include "platform/draw.h"
#include "platform/program_exit.h"
#include "support/files/file_helpers.h"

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
  const std::string codes = ReadFileStart(fileName, kColumns * kRows);
  if (codes.size() != kColumns * kRows) EndProgram(255, {fileName + " - nenesiel som!"});
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      PutPixel(x + c, y + r, ColourOfCode(static_cast<uint8_t>(codes[kRows * c + r])));
}
