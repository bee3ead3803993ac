// The magnifier: the 40 x 40 pixels around a point shown at twice the size
// in x 21..100, y 661..740, each source pixel as a 2 x 2 block.
#pragma once

void DrawMagnifier(int x, int y);
