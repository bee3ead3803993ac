// The mountain map (HORY): ridged fractal peaks, higher to the north, with a
// broad glacial valley carved along the south and a side valley up to a pass.
// Snow lies on the high, gentle ground; rock shows on the steep and the high;
// conifer forests climb the valley sides; small lakes lie in high basins; a
// road follows the valley and winds up to the pass in hairpins.
#include <algorithm>
#include <cmath>

#include "demo/demo_maps.h"
#include "demo/map_features.h"
#include "demo/map_noise.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRelief = 150;

struct Range {
  Noise peaks, detail, forest, shore;
  Point pass;
  Point sideValleyFoot;
  std::vector<Point> tarns;  // small lakes in high basins
  std::vector<Village> villages;
};

// The main valley's floor line, y as a function of x (the river flows west).
double ValleyY(const Range& range, double x) {
  double t = x / kWidth;
  return kHeight * (0.76 + 0.05 * std::sin(t * 2 * kPi * 0.9 + 0.4) + 0.025 * FractalNoise(range.detail, t * 3, 7.7, 3));
}

double ValleyDistance(const Range& range, double x, double y) {
  double slope = (ValleyY(range, x + 1) - ValleyY(range, x - 1)) / 2;
  return std::fabs(y - ValleyY(range, x)) / std::sqrt(1 + slope * slope);
}

// Distance to the side valley, a straight groove from the foot to the pass,
// and how far along it the point lies (0 at the foot, 1 at the pass).
double SideValleyDistance(const Range& range, double x, double y, double* along) {
  Point a = range.sideValleyFoot, b = range.pass;
  double dx = b.x - a.x, dy = b.y - a.y;
  double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  *along = t;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

Range MakeRange() {
  Range range;
  range.peaks = MakeNoise(41);
  range.detail = MakeNoise(42);
  range.forest = MakeNoise(43);
  range.shore = MakeNoise(44);
  range.pass = {0.58 * kWidth, 0.14 * kHeight};
  range.sideValleyFoot = {0.50 * kWidth, ValleyY(range, 0.50 * kWidth) - 10};
  range.tarns = {{0.22 * kWidth, 0.30 * kHeight}, {0.80 * kWidth, 0.27 * kHeight}, {0.36 * kWidth, 0.47 * kHeight}};
  double villageX = range.sideValleyFoot.x - 40;
  double hamletX = 0.84 * kWidth;
  range.villages = {{{villageX, ValleyY(range, villageX) - 28}, 0.05, 26}, {{hamletX, ValleyY(range, hamletX) - 26}, -0.1, 10}};
  return range;
}

double RawHeight(const Range& range, double x, double y) {
  double u = x / kWidth, v = y / kWidth;
  double north = SmoothStep(0.95, 0.0, y / kHeight);
  double ridges = std::pow(RidgedNoise(range.peaks, u * 2.3 + 1.7, v * 2.3 + 0.4, 6), 1.6);
  return 0.08 + 0.12 * north + 0.95 * ridges * (0.5 + 0.5 * north) + 0.05 * FractalNoise(range.detail, u * 5, v * 5, 4);
}

// A smooth minimum: like std::min, but the two surfaces meet in a rounded
// fillet of about k, as valley floors meet their walls.
double SmoothMin(double a, double b, double k) {
  double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return Mix(b, a, h) - k * h * (1 - h);
}

double TarnMeasure(const Range& range, const Point& tarn, double x, double y) {
  return std::hypot((x - tarn.x) / 22, (y - tarn.y) / 15) + 0.2 * FractalNoise(range.shore, x / 14, y / 14, 3);
}

HeightField MakeHeights(const Range& range) {
  HeightField field;
  field.width = kWidth;
  field.height = kHeight;
  field.values.resize(static_cast<size_t>(kWidth) * kHeight);
  std::vector<double> tarnLevel;
  for (const Point& tarn : range.tarns) tarnLevel.push_back(RawHeight(range, tarn.x, tarn.y) - 0.03);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double h = RawHeight(range, x, y);
      // The glacial valley: a U whose flat floor falls to the west.
      double d = ValleyDistance(range, x, y);
      double floor = 0.06 + 0.05 * x / kWidth;
      h = SmoothMin(h, floor + 0.9 * std::pow(std::max(0.0, d - 18) / 105, 2), 0.04);
      // The side valley rises to the pass, a saddle in the ridge.
      double along = 0;
      double side = SideValleyDistance(range, x + 18 * GradientNoise(range.detail, y / 90.0, 4.2), y, &along);
      h = SmoothMin(h, 0.10 + 0.42 * along + 0.8 * std::pow(side / 120, 2), 0.04);
      for (size_t i = 0; i < range.tarns.size(); ++i) {
        double rise = std::max(0.0, TarnMeasure(range, range.tarns[i], x, y) - 0.8);
        h = SmoothMin(h, tarnLevel[i] + 0.12 * std::pow(rise, 1.5), 0.03);  // a cirque round the lake
      }
      field.values[static_cast<size_t>(y) * kWidth + x] = std::clamp(h, 0.0, 1.0);
    }
  }
  return field;
}

double RiverWidth(double x) { return 1.6 + 2.2 * (1 - x / kWidth); }

bool IsWater(const Range& range, double x, double y, double* depth) {
  for (const Point& tarn : range.tarns) {
    double measure = TarnMeasure(range, tarn, x, y);
    if (measure < 1) {
      *depth = SmoothStep(1.0, 0.3, measure);
      return true;
    }
  }
  double wander = 6 * GradientNoise(range.detail, x / 40, 2.5);
  *depth = 0.2;
  return std::fabs(y - ValleyY(range, x) - wander) < RiverWidth(x);
}

Colour Ground(const Range& range, const HeightField& heights, int x, int y, bool* forest) {
  double h = HeightAt(heights, x, y);
  double slope = Slope(heights, x, y) * kRelief;
  double grain = GradientNoise(range.detail, x / 7.0, y / 7.0);
  double snowLine = 0.60 + 0.05 * FractalNoise(range.detail, x / 60.0, y / 60.0, 3);
  double rockiness = SmoothStep(0.44, 0.58, h + 0.04 * grain) + SmoothStep(1.0, 1.8, slope) * SmoothStep(0.25, 0.4, h);
  double woods = FractalNoise(range.forest, x / 70.0, y / 70.0, 5) + 0.5 * SmoothStep(0.4, 1.1, slope) +
                 0.15 * GradientNoise(range.detail, x / 9.0, y / 9.0);
  bool clearing = false;
  for (const Village& village : range.villages)
    clearing = clearing || std::hypot(x - village.centre.x, y - village.centre.y) < 30 + village.houses * 1.8;
  *forest = !clearing && h > 0.10 && h < 0.38 + 0.05 * grain && woods > 0.12 && rockiness < 0.4;
  Colour meadow = MixColour(Colour{112, 164, 80}, Colour{170, 176, 104}, SmoothStep(0.12, 0.45, h));
  meadow = ScaleColour(meadow, 0.95 + 0.1 * GradientNoise(range.detail, x / 30.0, y / 30.0));
  Colour rock = MixColour(Colour{128, 118, 108}, Colour{166, 156, 144}, 0.5 + 0.5 * grain);
  Colour colour = MixColour(meadow, rock, std::clamp(rockiness, 0.0, 1.0));
  double snow = SmoothStep(snowLine, snowLine + 0.05, h) * SmoothStep(2.6, 1.6, slope);
  if (*forest) colour = Colour{40, 84, 52};
  if (snow > 0) {
    *forest = false;
    colour = MixColour(colour, Colour{246, 248, 252}, snow);
  }
  return colour;
}

void PaintGround(Canvas* canvas, const Range& range, const HeightField& heights, Mask* forest) {
  forest->assign(static_cast<size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool wooded = false;
      Colour colour = Ground(range, heights, x, y, &wooded);
      (*forest)[static_cast<size_t>(y) * kWidth + x] = wooded;
      double shade = std::clamp(HillShade(heights, x, y, kRelief), 0.0, 1.6);
      // Shadows on snow and rock turn blue, as the sky lights them.
      Colour lit = ScaleColour(colour, 0.42 + 0.58 * shade);
      if (shade < 1) lit = MixColour(lit, Colour{96, 116, 168}, 0.35 * (1 - shade) * SmoothStep(150, 230, colour.b));
      canvas->pixels[static_cast<size_t>(y) * kWidth + x] = lit;
    }
  }
}

void MakeWater(const Range& range, Mask* water, std::vector<double>* depth) {
  water->assign(static_cast<size_t>(kWidth) * kHeight, 0);
  depth->assign(water->size(), 0.0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      size_t at = static_cast<size_t>(y) * kWidth + x;
      (*water)[at] = IsWater(range, x + 0.5, y + 0.5, &(*depth)[at]);
    }
}

// The pass road: hairpins across the side valley, from its foot to the pass.
std::vector<Point> PassRoad(const Range& range) {
  std::vector<Point> points = {range.sideValleyFoot};
  Point a = range.sideValleyFoot, b = range.pass;
  const int legs = 9;
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = std::hypot(dx, dy);
  Point across = {-dy / length, dx / length};
  for (int leg = 1; leg < legs; ++leg) {
    double t = static_cast<double>(leg) / legs;
    double swing = (leg % 2 ? 1 : -1) * 24 * (1 - 0.4 * t);
    points.push_back({a.x + dx * t + across.x * swing, a.y + dy * t + across.y * swing});
  }
  points.push_back(b);
  points.push_back({b.x + 40, -10});  // over the pass and out of the map
  return SmoothCurve(points, 12);
}

}  // namespace

Canvas DrawMountainMap() {
  Range range = MakeRange();
  HeightField heights = MakeHeights(range);
  Canvas canvas = MakeCanvas(kWidth, kHeight);
  Mask forest, water;
  std::vector<double> depth;
  PaintGround(&canvas, range, heights, &forest);
  PaintTrees(&canvas, heights, forest, range.detail, {3.4, 1.3, 0.8, kRelief, -0.6});
  MakeWater(range, &water, &depth);
  PaintWater(&canvas, water, depth, range.detail);

  // The valley road on the north bank, from the west edge to the east edge.
  std::vector<Point> valleyRoad;
  for (double x = -20; x < kWidth + 80; x += 60) valleyRoad.push_back({x, ValleyY(range, x) - 16});
  DrawRoad(&canvas, RoadLine(range.detail, valleyRoad, 6), true);
  DrawRoad(&canvas, PassRoad(range), false);

  for (size_t n = 0; n < range.villages.size(); ++n) DrawVillage(&canvas, range.villages[n], n + 1, water, 0.9);
  return canvas;
}
