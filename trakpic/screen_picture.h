// From a decoded picture to the screen picture: scaled to 1024 x 768 with the
// aspect kept (screen_scaling.h), then dithered to the palette (dithering.h).
#pragma once

#include "trakpic/nearest_colour.h"
#include "trakpic/picture.h"
#include "trakpic/progress.h"

// progress may be null; it covers [start, start + share) of the whole work.
ScreenPicture MakeScreenPicture(const RgbPicture& picture, NearestColourTable* table, Progress* progress,
                                double start, double share);
