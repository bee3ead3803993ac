// The ring that marks the editor's cursor and the player's marker, and the
// rulers on the black screen edges that point at it: a short line and the y
// value written downwards on the left edge, a short line and the x value on
// the bottom edge.
#pragma once

// A ring of radius 13 in the colour between two black rings (radius 12 and
// 14), so it shows on any picture; leaves the dotted line style set (the
// editor draws its cross in it). The point itself stays unpainted.
void DrawRing(int x, int y, int colour);

// Erases the rulers of (prevX, prevY) in colour 0, then draws those of
// (x, y) in the colour; maxY is the screen's last row. For a point (rx, ry):
// Line(0, ry, 10, ry) with the three characters of ry right-aligned in 3
// written one under the other at (0, ry + 5), (0, ry + 14), (0, ry + 23);
// Line(rx, maxY - 10, rx, maxY) with " " + rx at (rx, maxY - 10). Solid
// thin lines, current text style.
void DrawRulers(int prevX, int prevY, int x, int y, int colour, int maxY);
