// The 31 x 31 box under the editor's cursor and the player's marker: saved
// before the cursor is drawn and put back to move it, so the picture under it
// is never redrawn.
#pragma once

#include "platform/draw.h"

// Half the box: it spans 15 pixels on each side of the point.
constexpr int kCursorBoxSize = 30;

// A buffer for one box, allocated once at start-up.
ScreenImage AllocateCursorImage();
void SaveUnderCursor(int x, int y, ScreenImage& image);
void RestoreUnderCursor(int x, int y, const ScreenImage& image);
