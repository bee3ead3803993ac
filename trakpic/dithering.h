// Mapping the scaled picture to the palette with Floyd-Steinberg error
// diffusion, serpentine (each row runs the other way than the one before, so
// the error does not drift to one side and leave diagonal "worms"), a row at
// a time as the scaling finishes them.
//
// The error is diffused in plain (gamma-encoded) RGB, the same space the
// exact nearest search measures in: the search and the diffusion then agree
// on what "the error" is, so a flat colour that is in the palette gives zero
// error and stays that one index, with no dithering noise. Diffusing in linear
// light would match average brightness a little better in coarse mixtures,
// but this palette's cube and grey ramp leave small steps, where the
// difference is slight, and it would cost a conversion per pixel.
//
// Values come in sixteenths of a level and the error is kept in 1/256 of a
// level, so the fractions of smooth gradients come out as fine dither rather
// than as bands. The error spreads only inside the picture's rectangle; the
// border is the palette's black.
#pragma once

#include <vector>

#include "trakpic/nearest_colour.h"
#include "trakpic/picture.h"

struct Ditherer {
  NearestColourTable* table = nullptr;
  ScreenPicture* screen = nullptr;
  int left = 0, top = 0, width = 0;  // the picture's rectangle on the screen
  // Error carried to this row and to the next, per channel, in 1/256 levels,
  // with one spare pixel on each side so the edges need no tests.
  std::vector<int> thisRow, nextRow;
  // Per palette entry, its channels in sixteenths, and seven times that,
  // side by side in 32 bytes so that an entry's are one shift away.
  struct Entry {
    int sixteenths[4];
    int sevenSixteenths[4];
  };
  Entry entries[256];
};

// Fills the screen with the palette's black and gets ready for the rows of
// the rectangle.
void StartDithering(Ditherer* ditherer, NearestColourTable* table, ScreenPicture* screen, int left, int top,
                    int width);
// Row y of the rectangle (0 = its top): width x 3 values in sixteenths of a
// level (0..4080). Rows come in order.
void DitherRow(Ditherer* ditherer, int y, const uint16_t* row);
