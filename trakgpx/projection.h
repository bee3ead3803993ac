// Putting positions on Earth onto the screen through a georeferenced
// picture: its bounds give where the source picture's edges lie, its
// projection how latitude runs between them, and its placement where the
// picture maker put it on the 1024 x 768 screen.
#pragma once

#include "trakgpx/gpx_reader.h"  // GpxPoint
#include "support/georeference/georeference.h"

// A point of the screen in continuous coordinates: pixel (i, j) covers
// i <= x < i + 1, j <= y < j + 1, so the picture's west edge is x = left and
// its east edge x = left + width.
struct ScreenSpot {
  double x = 0;
  double y = 0;
};

struct ScreenPixel {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPixel&) const = default;
};

// Where a position falls. Positions beyond the bounds fall beyond the placed
// picture, on the same scale (far ones far off the screen).
ScreenSpot ProjectToScreen(const Georeference& georeference, const GpxPoint& position);

// The position at a point of the screen: the inverse of ProjectToScreen.
GpxPoint PositionAtScreen(const Georeference& georeference, const ScreenSpot& spot);

// Whether the position lies within the bounds (edges included).
bool InsideBounds(const Georeference& georeference, const GpxPoint& position);

// The pixel a spot lies in. The picture's east and south edges themselves
// belong to its last column and row, so the bounds' corners land on the
// placed picture's corner pixels. Spots far off the screen are held to a
// million pixels from it.
ScreenPixel PixelOf(const Georeference& georeference, const ScreenSpot& spot);
