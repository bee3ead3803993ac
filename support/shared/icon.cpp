/*
 * Draws an icon from a file, reading all its codes and checking their number before the first
 * pixel is put, so a short file paints nothing.
 */
#include "support/shared/icon.h"

#include <cstdint>

#include "platform/draw.h"
#include "platform/program_exit.h"
#include "support/files/file_helpers.h"

void DrawIcon(const std::string& fileName, int x, int y) {
  const std::string codes = ReadFileStart(fileName, kIconBytes);
  if (codes.size() != kIconBytes) EndProgram(kFailureExitCode, {fileName + " - nenesiel som!"});
  // The codes run down each column: column 2, row 5 is code 40 * 2 + 5 = 85.
  for (int c = 0; c < kIconColumns; ++c)
    for (int r = 0; r < kIconRows; ++r)
      PutPixel(x + c, y + r, IconColourOfCode(static_cast<uint8_t>(codes[kIconRows * c + r])));
}
