// From a picture file to the screen picture: decoded a few rows at a time on
// the calling thread (picture_reader.h) while a second thread scales the rows
// to 1024 x 768 with the aspect kept (screen_scaling.h) and dithers them to
// the palette (dithering.h) as they come; the queue between them
// (row_queue.h) holds a few batches of rows. The scaling and the dithering
// thus cost little more than the decoding alone, and memory stays small. A
// picture decoded at the size of its place on the screen passes its rows
// straight to the dithering (screen_scaling.h).
#pragma once

#include <string>

#include "support/files/progress.h"
#include "trakpic/nearest_colour.h"
#include "trakpic/picture.h"
#include "trakpic/picture_reader.h"

// The picture's size as its file declares it.
struct PictureSize {
  int width = 0;
  int height = 0;
};

// On failure returns false with a one-line reason. progress may be null.
bool MakeScreenPicture(PictureFile* picture, NearestColourTable* table, Progress* progress, ScreenPicture* screen,
                       PictureSize* size, std::string* whyNot);
