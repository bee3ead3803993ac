/*
 * Keeps the drawing colour in the shared editor state. Picking repaints the colour box, but
 * recalling a slot only changes the value, so the caller must run ColourBox afterwards.
 */
#include "editor/colours.h"

#include <string>

#include "editor/editor_state.h"
#include "platform/draw.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/message_bar.h"

bool InRange(int16_t lo, int16_t v, int16_t hi) { return lo <= v && v <= hi; }

void PickColour() {
  editor.currentColour = editor.colourUnderCursor;
  ColourBox();
  ShowMessage("Nova farba nastavena: " + std::to_string(editor.currentColour));
}

void ColourBox() {
  struct BoxPlace {
    int left, top, right, bottom;
  };
  const BoxPlace box = editor.paletteOn ? BoxPlace{780, 660, 870, 750}
                                        : BoxPlace{editor.maxX - 100, 30, editor.maxX, 65};
  FillBox(box.left, box.top, box.right, box.bottom, editor.currentColour);
  // Colour 0 gets its number in 255 and any other colour in 0, so the number never matches its
  // background.
  SetColor(editor.currentColour == 0 ? 255 : 0);
  OutTextXY(box.left + 5, box.top + 20, std::to_string(editor.currentColour));
}

void StoreColour(int slot) { editor.colourMemory[slot] = editor.currentColour; }

void RecallColour(int slot) { editor.currentColour = editor.colourMemory[slot]; }
