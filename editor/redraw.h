// The editor's screen rebuilt from the picture up, and its furniture: the
// black frame and the palette column.
#pragma once

// The black frame strips: left, top, right, bottom, and with the palette
// layout the corner square at the top right.
void ClearBorders();
// With the palette layout: the black column at the right with all 256
// colours as numbered swatches, four columns of 64.
void PalettePanel();
// Runs the picture program and draws everything over it: frame, icons,
// title line, palette column, magnifier, status line, trip details, track
// and notes; then saves the box under the cursor. It draws no cursor, colour
// box or message: the message bar is left empty.
void RedrawScreen();
