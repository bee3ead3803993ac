// Scaling a picture to the 1024 x 768 screen, aspect kept: it is fitted inside
// and centred, and the border left over on two sides is black.
//
// Each axis is resampled by itself. Shrinking averages the area each screen
// pixel covers (a box filter with fractional edge weights), so fine detail
// turns into its average colour instead of aliasing; enlarging interpolates
// linearly between the two nearest source pixels. The weights of a screen
// pixel add up exactly to one in fixed point, so a flat colour stays exactly
// that colour.
#pragma once

#include "trakpic/picture.h"

// The rectangle a width x height picture fills on the screen.
void FitOnScreen(int width, int height, int* left, int* top, int* fittedWidth, int* fittedHeight);

ScaledPicture ScaleToScreen(const RgbPicture& picture);
