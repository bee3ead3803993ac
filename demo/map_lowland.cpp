// The lowland map (KRAJINA): everything follows from one height field. The
// river valleys and the lakes are carved into fractal hills, the height field
// is shaded from the upper left and tinted by height, fields fill the flat
// valley floors, forests the hillsides, and the roads join the villages that
// stand beside the rivers.
#include <algorithm>
#include <cmath>

#include "demo/demo_maps.h"
#include "demo/map_features.h"
#include "demo/map_noise.h"

namespace {

constexpr int kWidth = kLowlandWidth;
constexpr int kHeight = kLowlandHeight;
constexpr double kPi = 3.14159265358979323846;

// An ellipse given by its half-axes in pixels; angle turns the long axis from the x axis, in
// radians.
struct Lake {
  Point centre;
  double radiusAlong, radiusAcross, angle;
};

// Everything the map's shape depends on. It is filled once by MakeRegion and then only read, so
// heights, water, villages and roads all follow the same centre lines.
struct Region {
  Noise hills, river, shore, forest, fields, detail;
  Lake bigLake, smallLake;
  double joinX = 0;  // where the tributary meets the river
};

// The river's centre line, x as a function of y (it flows from the top down).
double RiverX(const Region& region, double y) {
  double t = y / kHeight;
  // The sines keep the river between 0.335 and 0.545 of the width before the noise is added.
  // Callers also ask for y just outside the map when they take slopes, which works because nothing
  // here is looked up per pixel.
  return kWidth * (0.44 + 0.07 * std::sin(t * 2 * kPi * 1.1 + 0.7) + 0.035 * std::sin(t * 2 * kPi * 3.3 + 2.0) +
                   0.03 * FractalNoise(region.river, t * 3.0, 0.5, 3));
}

// The tributary's centre line, y as a function of x (it comes from the east).
double TributaryY(const Region& region, double x) {
  double t = x / kWidth;
  return kHeight * (0.36 + 0.05 * std::sin(t * 2 * kPi * 1.6 + 1.0) + 0.03 * FractalNoise(region.river, t * 4.0, 3.3, 3));
}

double RiverDistance(const Region& region, double x, double y) {
  // The horizontal gap overstates the distance where the river runs aslant, so it is divided by
  // the length of the tangent (slope, 1). With a slope of 0.75, a gap of 50 pixels becomes 50 /
  // 1.25 = 40. This treats the river as locally straight.
  double slope = (RiverX(region, y + 1) - RiverX(region, y - 1)) / 2;
  return std::fabs(x - RiverX(region, y)) / std::sqrt(1 + slope * slope);
}

// West of the join, the distance to the join itself, so the side valley
// ends in a rounded head instead of a cut.
double TributaryDistance(const Region& region, double x, double y) {
  if (x < region.joinX) return std::hypot(x - region.joinX, y - TributaryY(region, region.joinX));
  double slope = (TributaryY(region, x + 1) - TributaryY(region, x - 1)) / 2;
  return std::fabs(y - TributaryY(region, x)) / std::sqrt(1 + slope * slope);
}

// Below 1 inside the lake, with a ragged shore.
double LakeMeasure(const Region& region, const Lake& lake, double x, double y) {
  // The offset is turned into the lake's own axes and divided by the radii, so the result is a
  // ratio and not pixels: halfway to the rim gives 0.5 before the noise. Callers compare it with 1
  // for the shore.
  double dx = x - lake.centre.x;
  double dy = y - lake.centre.y;
  double c = std::cos(lake.angle), s = std::sin(lake.angle);
  double along = (dx * c + dy * s) / lake.radiusAlong;
  double across = (-dx * s + dy * c) / lake.radiusAcross;
  return std::sqrt(along * along + across * across) + 0.17 * FractalNoise(region.shore, x / 55, y / 55, 3);
}

// Half the river's width, since IsWater compares it with the distance from the centre line: 2.5 at
// the top and 7.5 at the bottom make a river 5 to 15 pixels across.
double RiverWidth(double y) { return 2.5 + 5.0 * y / kHeight; }

double TributaryWidth(const Region& region, double x) {
  // Also a half-width: 4 at the join, narrowing to 1.5 at the eastern edge. The clamp holds it at
  // 4 west of the join.
  return 1.5 + 2.5 * std::clamp(1 - (x - region.joinX) / (kWidth - region.joinX), 0.0, 1.0);
}

// The steps depend on each other: the centre lines need the river noise, and TributaryDistance
// needs joinX. Lakes are placed on or near the centre lines so that the rivers run through them.
Region MakeRegion() {
  Region region;
  region.hills = MakeNoise(11);
  region.river = MakeNoise(12);
  region.shore = MakeNoise(13);
  region.forest = MakeNoise(14);
  region.fields = MakeNoise(15);
  region.detail = MakeNoise(16);
  for (int x = 0; x < kWidth; ++x) {
    // Scanning from the west, the first column where the tributary's line lies east of the river
    // is the join. If no column qualifies, joinX stays 0.
    if (x > RiverX(region, TributaryY(region, x))) {
      region.joinX = x;
      break;
    }
  }
  double lakeY = 0.63 * kHeight;
  region.bigLake = {{RiverX(region, lakeY) + 10, lakeY}, 150, 80, 1.2};
  double pondX = 0.80 * kWidth;
  region.smallLake = {{pondX, TributaryY(region, pondX)}, 55, 32, 0.4};
  return region;
}

// How much a point lies in a valley floor (1 on the river, 0 up the hills).
double Valleyness(const Region& region, double x, double y) {
  // The valley widens from 95 pixels at the top to 150 at the bottom, and at that distance the
  // value has dropped to 1/e, about 0.37. MakeHeights carves with the same widths, here and for
  // the 60 of the side valley; change them together or fields and forests will no longer fit the
  // valley floors.
  double width = 95 + 55 * y / kHeight;
  double main = std::exp(-std::pow(RiverDistance(region, x, y) / width, 2));
  double side = std::exp(-std::pow(TributaryDistance(region, x, y) / 60, 2));
  return std::max(main, side);
}

// The order of carving matters: hills, river valley, tributary, then lakes, each working on the
// height left by the step before. The final clamp keeps the 0..1 range that HeightField promises.
HeightField MakeHeights(const Region& region) {
  HeightField field;
  field.width = kWidth;
  field.height = kHeight;
  field.values.resize(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double u = static_cast<double>(x) / kWidth;
      double v = static_cast<double>(y) / kHeight;
      // Both noise coordinates are divided by the width, so hills are not stretched when the map
      // is not square. The other terms tilt the land down to the south and west and raise it on
      // both sides of u = 0.45.
      double h = 0.47 + 0.30 * FractalNoise(region.hills, u * 2.4, y / double(kWidth) * 2.4, 6) +
                 0.16 * (0.5 - v) + 0.10 * (u - 0.5) + 0.12 * std::pow(std::fabs(u - 0.45) * 2, 1.5);
      // The valleys: the river's floor falls from north to south, the
      // tributary's rises towards the east.
      double riverFloor = 0.28 - 0.12 * v + 0.015 * FractalNoise(region.detail, u * 20, v * 20, 2);
      double width = 95 + 55 * v;
      double main = std::exp(-std::pow(RiverDistance(region, x, y) / width, 2));
      h = Mix(h, riverFloor + 0.04 * (1 - main), main);
      double side = std::exp(-std::pow(TributaryDistance(region, x, y) / 60, 2));
      double sideFloor = 0.25 + 0.16 * std::max(0.0, x - region.joinX) / kWidth;
      // Taking the minimum lets the tributary only lower the ground. Near the join the river floor
      // is about 0.28 - 0.12 * 0.36 = 0.24, below the side valley's 0.25, and would otherwise be
      // lifted again.
      h = Mix(h, std::min(h, sideFloor + 0.03 * (1 - side)), side);
      for (const Lake* lake : {&region.bigLake, &region.smallLake}) {
        // The edges run downwards: full effect at a measure of 0.95 or less, none from 1.45 on, so
        // the banks slope beyond the shore. The comparison adds 0.2 for the small lake, giving
        // floors of 0.12 and 0.32.
        double inside = SmoothStep(1.45, 0.95, LakeMeasure(region, *lake, x, y));
        h = Mix(h, std::min(h, 0.12 + 0.2 * (lake == &region.smallLake)), inside);
      }
      field.values[static_cast<size_t>(y) * kWidth + x] = std::clamp(h, 0.0, 1.0);
    }
  }
  return field;
}

// Tints by height: green valleys, yellow-green slopes, tan and brown tops.
Colour LandTint(double h) {
  struct Stop {
    double height;
    Colour colour;
  };
  static const Stop kStops[] = {
      {0.10, {112, 166, 80}}, {0.30, {128, 176, 86}}, {0.45, {164, 184, 100}},
      {0.60, {190, 178, 116}}, {0.75, {178, 148, 106}}, {0.95, {196, 184, 170}},
  };
  // Heights beyond the first or last stop keep that stop's colour. The stops must rise strictly,
  // because the search takes the first one not below h and divides by the gap: h = 0.36 lies
  // between 0.30 and 0.45, so t = 0.06 / 0.15 = 0.4.
  if (h <= kStops[0].height) return kStops[0].colour;
  for (size_t i = 1; i < std::size(kStops); ++i)
    if (h <= kStops[i].height)
      return MixColour(kStops[i - 1].colour, kStops[i].colour,
                       (h - kStops[i - 1].height) / (kStops[i].height - kStops[i - 1].height));
  return kStops[std::size(kStops) - 1].colour;
}

bool IsWater(const Region& region, double x, double y) {
  return RiverDistance(region, x, y) < RiverWidth(y) || TributaryDistance(region, x, y) < TributaryWidth(region, x) ||
         LakeMeasure(region, region.bigLake, x, y) < 1 || LakeMeasure(region, region.smallLake, x, y) < 1;
}

// The order of the result matters: 0 to 5 stand by the river, 6 and 7 by the tributary, 8 to 10 in
// the hills. MakeRoads picks villages by these indices, and DrawLowlandMap uses the index as the
// seed for the houses.
std::vector<Village> PlaceVillages(const Region& region) {
  std::vector<Village> villages;
  // Beside the river, alternating banks: (height on the map, bank, houses).
  const double kRiverVillages[][3] = {{0.07, 1, 12}, {0.22, -1, 20}, {0.43, -1, 34},
                                      {0.50, 1, 12}, {0.83, -1, 24}, {0.95, 1, 14}};
  for (const auto& row : kRiverVillages) {
    double y = row[0] * kHeight;
    // Bank 1 is east and -1 west, with the centre 48 pixels beyond the water's edge. Halfway down
    // the half-width is 5, so a village there stands 53 pixels from the centre line.
    double x = RiverX(region, y) + row[1] * (RiverWidth(y) + 48);
    double slope = (RiverX(region, y + 1) - RiverX(region, y - 1)) / 2;
    // The river's direction is (slope, 1), so this angle lays the main street parallel to it; a
    // slope of 0 gives a vertical street.
    villages.push_back({{x, y}, std::atan2(1.0, slope), static_cast<int>(row[2])});
  }
  for (double fraction : {0.62, 0.92}) {
    double x = fraction * kWidth;
    villages.push_back({{x, TributaryY(region, x) - 34}, 0.1, 14});
  }
  const double kHillVillages[][4] = {{0.16, 0.28, 0.6, 12}, {0.18, 0.74, -0.4, 15}, {0.80, 0.70, 0.9, 11}};
  for (const auto& row : kHillVillages) villages.push_back({{row[0] * kWidth, row[1] * kHeight}, row[2], int(row[3])});
  return villages;
}

double VillageNearness(const std::vector<Village>& villages, double x, double y) {
  double near = 0;
  for (const Village& village : villages) {
    // Larger villages clear more land: 20 houses reach 62 pixels, where the value is about 0.37.
    // Taking the maximum and not the sum keeps the result at 1 or below where villages overlap.
    double reach = 18 + village.houses * 2.2;
    near = std::max(near, std::exp(-std::pow(std::hypot(x - village.centre.x, y - village.centre.y) / reach, 2)));
  }
  return near;
}

// Field patchwork of the valley floors and round the villages.
Colour FieldColour(const Region& region, double x, double y, const Colour& land, double* hedge) {
  // The grid direction drifts slowly over the map, and the noise in u and v bends the borders, so
  // the fields do not form a plain chessboard. A cell is about 46 by 27 pixels.
  double angle = 0.4 + 0.5 * GradientNoise(region.fields, x / 700, y / 700);
  double c = std::cos(angle), s = std::sin(angle);
  double u = (x * c + y * s) / 46 + 0.25 * GradientNoise(region.fields, x / 90, y / 90);
  double v = (-x * s + y * c) / 27 + 0.25 * GradientNoise(region.fields, x / 90 + 40, y / 90);
  double cu = std::floor(u), cv = std::floor(v);
  // Distance to the nearest border, scaled back to pixels, so hedges are equally wide on both
  // sides of a field. The hedge is full up to 0.2 pixels from the border and gone at 1.2.
  double edge = std::min(std::min(u - cu, 1 - (u - cu)) * 46, std::min(v - cv, 1 - (v - cv)) * 27);
  *hedge = std::clamp(1.2 - edge, 0.0, 1.0);
  static const Colour kCrops[] = {{214, 196, 120}, {172, 200, 108}, {136, 182, 92}, {170, 136, 96},
                                  {198, 206, 132}, {150, 190, 100}, {224, 210, 150}};
  // Cell numbers can be negative, so they go through a signed integer first; casting a negative
  // double straight to an unsigned type is undefined. All pixels of a cell get the same number and
  // so the same crop.
  uint64_t cell = static_cast<uint64_t>(static_cast<int64_t>(cu) * 7919 + static_cast<int64_t>(cv) * 104729 + 1000000);
  const Colour& crop = kCrops[MixBits(cell) % std::size(kCrops)];
  double streak = 0.96 + 0.04 * std::sin((u - cu) * 2 * kPi * 9);  // furrows
  return MixColour(land, ScaleColour(crop, streak), 0.75);
}

void PaintLand(Canvas* canvas, const Region& region, const HeightField& heights,
               const std::vector<Village>& villages, Mask* forestMask) {
  forestMask->assign(static_cast<size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double h = HeightAt(heights, x, y);
      double shade = HillShade(heights, x, y, 330);
      double valley = Valleyness(region, x, y);
      double near = VillageNearness(villages, x, y);
      Colour land = LandTint(h + 0.02 * GradientNoise(region.detail, x / 25.0, y / 25.0));
      // Both conditions must hold: close to a valley or village, and low enough, with farming
      // fading out between heights 0.6 and 0.72.
      double farmed = SmoothStep(0.35, 0.6, std::max(valley, near * 1.1)) * SmoothStep(0.72, 0.6, h);
      double hedge = 0;
      if (farmed > 0) land = MixColour(land, FieldColour(region, x, y, land, &hedge), farmed);
      // Height favours forest, valleys and villages suppress it. With noise 0 at height 0.6, far
      // from both, the sum is 0.7 * 0.15 = 0.105 and trees grow; a valley value of 0.5 takes off
      // 0.45 and leaves the ground open.
      double woods = FractalNoise(region.forest, x / 330.0, y / 330.0, 5) + 0.7 * (h - 0.45) - 0.9 * valley -
                     1.1 * near;
      bool forest = woods > 0.05 && h < 0.86;
      (*forestMask)[static_cast<size_t>(y) * kWidth + x] = forest;
      if (forest) land = Colour{44, 92, 50};
      // A shade of 1, flat ground, leaves the tint unchanged. The clamp limits the factor to 0.3
      // to 1.42.
      Colour shaded = ScaleColour(land, 0.3 + 0.7 * std::clamp(shade, 0.0, 1.6));
      if (!forest && hedge > 0) shaded = MixColour(shaded, Colour{86, 116, 60}, 0.45 * hedge * farmed);
      canvas->pixels[static_cast<size_t>(y) * kWidth + x] = shaded;
    }
  }
}

void MakeWater(const Region& region, Mask* water, std::vector<double>* depth) {
  water->assign(static_cast<size_t>(kWidth) * kHeight, 0);
  depth->assign(water->size(), 0.0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      size_t at = static_cast<size_t>(y) * kWidth + x;
      (*water)[at] = IsWater(region, x + 0.5, y + 0.5);
      // The smaller measure picks the lake the point is deeper inside. Depth rises from 0 at the
      // shore to 1 at a measure of 0.45, while streams get a flat 0.25. Land pixels get a value
      // too, but PaintWater skips them by the mask.
      double lake = std::min(LakeMeasure(region, region.bigLake, x, y), LakeMeasure(region, region.smallLake, x, y));
      (*depth)[at] = lake < 1 ? SmoothStep(1.0, 0.45, lake) : 0.25;
    }
}

// Contour lines every 0.025 of height, every fifth one stronger, thin where
// the ground is steep (measured in pixels, not in height).
void PaintContours(Canvas* canvas, const HeightField& heights, const Mask& forest, const Mask& water) {
  const double interval = 0.025;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (water[static_cast<size_t>(y) * kWidth + x]) continue;
      // Heights are counted in intervals, so contours lie at whole numbers, and dividing by the
      // slope turns the height gap into pixels. A height of 0.253 gives 10.12; at a slope of 0.01
      // a pixel that is 0.12 / 0.4 = 0.3 pixels from level 10, a multiple of 5, for a strength of
      // 0.4 * (1 - 0.3 / 0.7) = 0.23.
      double h = HeightAt(heights, x, y) / interval;
      double level = std::round(h);
      double slope = Slope(heights, x, y) / interval;
      // Nearly flat ground has no clear line position, and the division below would blow up.
      if (slope < 1e-4) continue;
      double pixels = std::fabs(h - level) / slope;
      double strength = (static_cast<long>(level) % 5 == 0 ? 0.4 : 0.2) * (forest[size_t(y) * kWidth + x] ? 0.5 : 1);
      BlendPixel(canvas, x, y, {110, 80, 52}, strength * std::clamp(1.0 - pixels / 0.7, 0.0, 1.0));
    }
  }
}

// Expects the villages in the order PlaceVillages returns them, at least 11. The two extra points
// lead the main road round the west of the big lake, and ends 10 pixels outside the map make roads
// run off its edge.
LowlandRoadMap MakeRoads(const Region& region, const std::vector<Village>& v) {
  const Lake& lake = region.bigLake;
  Point lakeWest = {lake.centre.x - 70, lake.centre.y - lake.radiusAlong - 30};
  Point lakeWest2 = {lake.centre.x - lake.radiusAcross - 95, lake.centre.y + 20};
  // The main road down the valley, crossing the river between the villages.
  std::vector<Point> main = {{v[0].centre.x + 30, -10}, v[0].centre, v[1].centre, v[2].centre, v[3].centre,
                             lakeWest, lakeWest2, v[4].centre, v[5].centre, {v[5].centre.x - 40, kHeight + 10}};
  // Side roads: up the tributary, to the hill villages, out of the map.
  std::vector<std::vector<Point>> side = {
      {v[2].centre, {v[2].centre.x + 120, v[2].centre.y - 40}, v[6].centre, v[7].centre, {kWidth + 10, v[7].centre.y + 20}},
      {v[2].centre, v[8].centre, {-10, v[8].centre.y - 60}},
      {v[4].centre, v[9].centre, {-10, v[9].centre.y + 80}},
      {v[3].centre, {v[3].centre.x + 160, v[3].centre.y + 60}, v[10].centre, {kWidth + 10, v[10].centre.y + 90}},
      {v[1].centre, {v[1].centre.x - 200, v[1].centre.y - 110}, {-10, 60}},
  };
  LowlandRoadMap roads;
  roads.mainRoad = RoadLine(region.detail, main, 10);
  for (const auto& road : side) roads.sideRoads.push_back(RoadLine(region.detail, road, 14));
  for (const Village& village : v) roads.villages.push_back(village.centre);
  roads.bigLake = region.bigLake.centre;
  roads.smallLake = region.smallLake.centre;
  return roads;
}

// The main road goes last so that its casing and surface cover the side roads where they meet.
void DrawRoads(Canvas* canvas, const LowlandRoadMap& roads) {
  for (const auto& road : roads.sideRoads) DrawRoad(canvas, road, false);
  DrawRoad(canvas, roads.mainRoad, true);
}

}  // namespace

// Rebuilds the region without heights or painting, as the roads depend only on centre lines and
// villages. DrawLowlandMap uses the same functions, so a change to them moves both the drawn and
// the returned roads.
LowlandRoadMap LowlandRoads() {
  Region region = MakeRegion();
  return MakeRoads(region, PlaceVillages(region));
}

Canvas DrawLowlandMap() {
  Region region = MakeRegion();
  HeightField heights = MakeHeights(region);
  std::vector<Village> villages = PlaceVillages(region);
  Canvas canvas = MakeCanvas(kWidth, kHeight);
  Mask forest, water;
  std::vector<double> depth;
  // PaintLand fills the forest mask that PaintTrees and PaintContours read, so it comes first.
  // Water follows the trees and covers crowns hanging over it; contours, roads and villages then
  // go on top, which lets roads cross the rivers.
  PaintLand(&canvas, region, heights, villages, &forest);
  // Crowns have a radius of 2.0 to 3.3 on a grid of 4.6 pixels, so many overlap into a closed
  // canopy. The relief of 330 matches PaintLand, so trees and ground are lit alike.
  PaintTrees(&canvas, heights, forest, region.detail, {4.6, 2.0, 1.3, 330, 0.0});
  MakeWater(region, &water, &depth);
  PaintWater(&canvas, water, depth, region.detail);
  PaintContours(&canvas, heights, forest, water);
  DrawRoads(&canvas, MakeRoads(region, villages));
  for (size_t n = 0; n < villages.size(); ++n) DrawVillage(&canvas, villages[n], n, water, 1.35);
  return canvas;
}
