// The demo pictures of the program folder, drawn from noise at build time.
#pragma once

#include "demo/map_canvas.h"

// An invented hilly region, 1600 x 1200: shaded hills, a river valley with a
// tributary and lakes, fields, forests, roads and villages.
Canvas DrawLowlandMap();

// A mountain range, 800 x 600: ridged peaks with snow, glacier lakes, a
// valley with a river, a village and a road that winds up to a pass.
Canvas DrawMountainMap();
