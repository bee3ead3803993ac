// Mapping the scaled picture to the palette with Floyd-Steinberg error
// diffusion, serpentine (each row runs the other way than the one before, so
// the error does not drift to one side and leave diagonal "worms").
//
// The error is diffused in plain (gamma-encoded) RGB, the same space the
// exact nearest search measures in: the search and the diffusion then agree
// on what "the error" is, so a flat colour that is in the palette gives zero
// error and stays that one index, with no dithering noise. Diffusing in linear
// light would match average brightness a little better in coarse mixtures,
// but this palette's cube and grey ramp leave small steps, where the
// difference is slight, and it would cost a conversion per pixel.
//
// Values are kept in sixteenths of a level and the error in 1/256 of a level,
// so the fractions of smooth gradients come out as fine dither rather than as
// bands. The error spreads only inside the picture's rectangle; the border is
// filled with the palette's black directly.
#pragma once

#include "trakpic/nearest_colour.h"
#include "trakpic/picture.h"
#include "trakpic/progress.h"

// Returns the 1024 x 768 screen picture. progress may be null.
ScreenPicture DitherToPalette(const ScaledPicture& scaled, NearestColourTable* table, Progress* progress);
