/*
 * Copies a square of screen pixels into a table and paints it again at double size.
 */
#include "support/shared/magnifier.h"

#include <cstdint>

#include "platform/draw.h"

void DrawMagnifier(int x, int y) {
  // Columns and rows counted 1..40 as the table was.
  static uint8_t table[41][41];
  // The whole source is read before painting starts, so a source overlapping the target is not
  // read back already enlarged.
  for (int column = 1; column <= 40; ++column)
    for (int row = 1; row <= 40; ++row) table[column][row] = static_cast<uint8_t>(GetPixel(x - 20 + column, y - 20 + row));
  // Halving repeats each entry: p 1 and 2 give column 1, p 79 and 80 give column 40.
  for (int p = 1; p <= 80; ++p)
    for (int q = 1; q <= 80; ++q) PutPixel(20 + p, 660 + q, table[(p + 1) / 2][(q + 1) / 2]);
}
