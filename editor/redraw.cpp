/*
 * Rebuilds the screen in layers, each painted over the one before: the picture, the black frame,
 * then icons, texts and the track. The order matters, since the frame strips would black out the
 * icons and title if drawn later. The box under the cursor is saved last, so it holds the finished
 * screen.
 */
#include "editor/redraw.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/status_line.h"
#include "editor/track.h"
#include "editor/trip_details.h"
#include "platform/draw.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/background.h"
#include "support/shared/cursor_box.h"
#include "support/shared/icon.h"
#include "support/shared/magnifier.h"
#include "support/shared/title_line.h"

void ClearBorders() {
  const int maxX = editor.maxX;
  const int maxY = editor.maxY;
  FillBox(0, 0, 10, maxY, 0);
  FillBox(0, 0, maxX, 65, 0);
  FillBox(maxX - 15, 0, maxX, maxY, 0);
  FillBox(0, maxY - 35, maxX, maxY, 0);
  if (editor.paletteOn) FillBox(maxX - 100, 0, maxX, 100, 0);
}

void PalettePanel() {
  if (!editor.paletteOn) return;
  FillBox(890, 0, editor.maxX, editor.maxY, 0);
  for (int i = 0; i <= 255; ++i) {
    // The colour number fills columns of 64 from the top: colour 70 is in column 1, row 6, so its
    // swatch starts at (930, 162).
    const int x = 900 + 30 * (i / 64);
    const int y = 102 + 10 * (i % 64);
    SetColor(1);
    FillBox(x, y, x + 28, y + 8, i);
    OutTextXY(x, y, std::to_string(i));
  }
}

void RedrawScreen() {
  const int iconX = editor.paletteOn ? 115 : 870;
  RunBackground(trip.backgroundName);
  ClearBorders();
  DrawIcon(kIconFileA, iconX, 715);
  DrawIcon(kIconFileB, iconX + 70, 715);
  TitleLine(editor.versionTitle);
  PalettePanel();
  if (editor.magnifierOn) DrawMagnifier(editor.cursorX, editor.cursorY);
  StatusLine();
  DrawTripDetails();
  RedrawTrack();
  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
}
