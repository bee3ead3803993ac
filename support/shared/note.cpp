#include "support/shared/note.h"

#include "platform/draw.h"

namespace {
constexpr char kLineBreak = 13;
}

void DrawNote(int16_t x, int16_t y, uint8_t colour, const std::string& text) {
  if (text.empty()) return;
  const int pitch = TextHeight("M") + 1;
  int row = 0;
  std::string line;
  for (char character : text) {
    if (character == kLineBreak) {
      ++row;
      line.clear();
      continue;
    }
    line += character;
    // The position counts the character's own width, so it stands one
    // character right of where it was typed; deliberate, stored notes have
    // always been drawn so.
    const int px = x + TextWidth(line);
    const int py = y + pitch * row;
    const std::string glyph(1, character);
    SetColor(0);
    OutTextXY(px + 1, py + 1, glyph);
    SetColor(colour);
    OutTextXY(px, py, glyph);
  }
}
