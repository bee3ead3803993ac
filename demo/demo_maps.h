// The demo pictures of the program folder, drawn from noise at build time.
#pragma once

#include <vector>

#include "demo/map_canvas.h"

// An invented hilly region, 1600 x 1200: shaded hills, a river valley with a
// tributary and lakes, fields, forests, roads and villages.
Canvas DrawLowlandMap();
constexpr int kLowlandWidth = 1600;
constexpr int kLowlandHeight = 1200;

// The lowland map's roads as it draws them, in its pixels: the main road
// down the valley (north to south, past the big lake's west shore) and the
// side roads, each a smooth line; and the villages' centres.
struct LowlandRoadMap {
  std::vector<Point> mainRoad;
  std::vector<std::vector<Point>> sideRoads;
  std::vector<Point> villages;  // 0..5 beside the river from north to south, 6 and 7 up the
                                // tributary, 8..10 on the hills (north-west, south-west, east)
  Point bigLake;                // centres of the lakes
  Point smallLake;
};
LowlandRoadMap LowlandRoads();

// A mountain range, 800 x 600: ridged peaks with snow, glacier lakes, a
// valley with a river, a village and a road that winds up to a pass.
Canvas DrawMountainMap();
