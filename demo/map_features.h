// What both demo maps draw the same way: villages of small houses along two
// streets, roads with a casing, forests as textured crowns, water with a
// darker shore.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/map_canvas.h"
#include "demo/map_noise.h"

struct Village {
  Point centre;
  double angle;  // of its main street
  int houses;
};

// Masks are one byte a pixel, row by row, of the canvas' size.
using Mask = std::vector<char>;

// Streets, then rows of houses beside them (none in the water) and a few
// farms round about; a church by the crossing of a village of 20 houses or
// more. houseScale scales the houses and streets (1: houses about 8 pixels).
void DrawVillage(Canvas* canvas, const Village& village, uint64_t seed, const Mask& water, double houseScale);

// A smooth road through the points, wiggled up to `wiggle` pixels between them.
std::vector<Point> RoadLine(const Noise& noise, const std::vector<Point>& through, double wiggle);
void DrawRoad(Canvas* canvas, const std::vector<Point>& line, bool main);

struct TreeStyle {
  double spacing;        // of the jittered grid, pixels
  double radius;         // of the smallest crown
  double radiusSpread;   // added at most
  double relief;         // for the hill shading of the crowns
  double broadleafShare; // -1..1: more broadleaf trees for higher values
};
// Trees wherever the forest mask is set.
void PaintTrees(Canvas* canvas, const HeightField& heights, const Mask& forest, const Noise& noise,
                const TreeStyle& style);

// Water pixels take their colour from depth (0 shore .. 1 deep), with
// ripples and a darker line along the shore.
void PaintWater(Canvas* canvas, const Mask& water, const std::vector<double>& depth, const Noise& noise);
