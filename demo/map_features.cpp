/*
 * Paints villages, roads, forests and water over ground already on the canvas, building each
 * object from overlapping flat shapes: shadow or casing first, then the body, then any highlight.
 * Variation comes from random draws keyed by an id and from smooth noise, so no generator state
 * passes between the painters. They share only the canvas and its masks, and every mask, depth
 * array and height field must match the canvas size. PaintWater replaces pixels outright, so roads
 * and houses that should show over water have to be drawn after it.
 */
#include "demo/map_features.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

void DrawHouse(Canvas* canvas, Point at, double length, double breadth, double angle, const Colour& roof) {
  FillTurnedBox(canvas, {at.x + 1.4, at.y + 1.4}, length, breadth, angle, {30, 30, 24}, 0.5);  // shadow
  FillTurnedBox(canvas, at, length, breadth, angle, ScaleColour(roof, 0.7), 1.0);
  FillTurnedBox(canvas, at, length - 1.2, breadth - 1.2, angle, roof, 1.0);
  FillTurnedBox(canvas, at, length - 1.2, 0.8, angle, ScaleColour(roof, 0.75), 0.7);  // the ridge
}

bool MaskAt(const Mask& mask, int width, int height, double x, double y) {
  // The cast truncates towards zero before the bounds test, so x = -0.4 counts as column 0 while x
  // = -1 is outside. Points off the canvas read as unset: a house there is not held back as water,
  // and no tree grows there.
  int px = static_cast<int>(x), py = static_cast<int>(y);
  if (px < 0 || py < 0 || px >= width || py >= height) return false;
  return mask[static_cast<size_t>(py) * width + px] != 0;
}

}  // namespace

void DrawVillage(Canvas* canvas, const Village& village, uint64_t seed, const Mask& water, double houseScale) {
  static const Colour kRoofs[] = {{184, 74, 52}, {160, 62, 46}, {196, 100, 62}, {172, 84, 60}, {184, 74, 52}, {150, 72, 58}, {122, 116, 124}};
  // A main street and a shorter cross street; houses stand in rows on both
  // sides of each, with gaps, a few farms lie further out.
  const double length = (10 + village.houses * 1.1) * houseScale;
  const Point along = {std::cos(village.angle), std::sin(village.angle)};
  const Point across = {-along.y, along.x};
  struct Street {
    Point direction;
    double reach;
  };
  // reach runs from the centre to one end, so a street is twice as long. With 20 houses at scale 1
  // it is 10 + 22 = 32: a main street of 64 pixels and a cross street of 32.
  const Street streets[] = {{along, length}, {across, length * 0.5}};
  for (const Street& street : streets) {
    std::vector<Point> line = {{village.centre.x - street.direction.x * street.reach, village.centre.y - street.direction.y * street.reach},
                               {village.centre.x + street.direction.x * street.reach, village.centre.y + street.direction.y * street.reach}};
    DrawPolyline(canvas, line, 2.6 * houseScale, {104, 88, 72}, 0.5);
    DrawPolyline(canvas, line, 1.4 * houseScale, {232, 224, 206}, 1.0);
  }
  // Each village gets its own block of 100000 ids, so villages with different seeds do not share
  // random draws.
  uint64_t id = seed * 100000;
  auto house = [&](Point at, double angle) {  // one house, unless in the water
    // The id advances before the water test, so a house dropped for water leaves the draws of all
    // later houses unchanged.
    ++id;
    if (MaskAt(water, canvas->width, canvas->height, at.x, at.y)) return;
    const Colour& roof = kRoofs[MixBits(id * 7 + 3) % std::size(kRoofs)];
    DrawHouse(canvas, at, (6.0 + 2.5 * RandomUnit(36, id)) * houseScale, (4.6 + 1.6 * RandomUnit(37, id)) * houseScale,
              angle + (RandomUnit(35, id) - 0.5) * 0.25, roof);
  };
  for (int s = 0; s < 2; ++s) {
    const Street& street = streets[s];
    const Point side = {-street.direction.y, street.direction.x};
    const double spacing = 7.8 * houseScale;
    // The half-spacing margin keeps houses off the street ends. With 20 houses at scale 1, t runs
    // from -28.1 to 26.5 in 8 steps on the main street; the cross street has 4, of which the two
    // nearest the crossing are skipped.
    for (double t = -street.reach + spacing / 2; t <= street.reach - spacing / 2; t += spacing) {
      if (s == 1 && std::fabs(t) < 8 * houseScale) continue;  // the crossing
      // Nearer the centre the houses stand closer and a second row appears.
      double centrality = 1 - std::fabs(t) / street.reach;
      for (int bank : {-1, 1}) {
        for (int row = 0; row < 2; ++row) {
          // The front row is filled with a chance of 0.85 at the ends up to 1 at the centre. The
          // comparison acts as 0 or 1, so villages below 20 houses get a chance of 0 for the back
          // row.
          double chance = row == 0 ? 0.85 + 0.15 * centrality : 0.7 * centrality * (village.houses >= 20);
          if (RandomUnit(38, ++id) > chance) continue;
          double offset = bank * (6.0 + 1.2 * RandomUnit(34, id) + row * 9.0) * houseScale;
          double shift = (RandomUnit(33, id) - 0.5) * 2.0 * houseScale;
          Point at = {village.centre.x + street.direction.x * (t + shift) + side.x * offset,
                      village.centre.y + street.direction.y * (t + shift) + side.y * offset};
          house(at, std::atan2(street.direction.y, street.direction.x));
        }
      }
    }
  }
  // One farm per six houses, none below six. They lie at 1.2 to 1.8 times the main street's reach,
  // and house() advances the id, so each farm draws fresh numbers.
  for (int farm = 0; farm < village.houses / 6; ++farm) {
    double angle = RandomUnit(39, id) * 2 * 3.14159265358979;
    double distance = length * (1.2 + 0.6 * RandomUnit(40, id));
    house({village.centre.x + std::cos(angle) * distance, village.centre.y + std::sin(angle) * distance},
          village.angle + RandomUnit(41, id) * 1.5);
  }
  if (village.houses >= 20) {  // a church by the crossing
    Point at = {village.centre.x + along.x * 10 * houseScale + across.x * 8 * houseScale,
                village.centre.y + along.y * 10 * houseScale + across.y * 8 * houseScale};
    // Drawn directly and not through house(), so no water test applies here. The square tower is
    // centred 7.5 along a nave that reaches 7 from its middle, so the two overlap.
    DrawHouse(canvas, at, 14 * houseScale, 6.5 * houseScale, village.angle, {206, 200, 190});
    FillTurnedBox(canvas, {at.x + along.x * 7.5 * houseScale, at.y + along.y * 7.5 * houseScale}, 5.5 * houseScale,
                  5.5 * houseScale, village.angle, {120, 110, 104}, 1.0);
  }
}

std::vector<Point> RoadLine(const Noise& noise, const std::vector<Point>& through, double wiggle) {
  std::vector<Point> points;
  for (size_t i = 0; i < through.size(); ++i) {
    points.push_back(through[i]);
    if (i + 1 == through.size()) break;
    Point a = through[i], b = through[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::hypot(dx, dy);
    // Points less than 140 pixels apart get no extra point between them, while 210 pixels give 3
    // pieces and two wiggled points. Coinciding points also give one piece, so the division by a
    // zero length below is never reached.
    int pieces = std::max(1, static_cast<int>(length / 70));
    for (int k = 1; k < pieces; ++k) {
      double t = static_cast<double>(k) / pieces;
      double offset = wiggle * GradientNoise(noise, a.x / 97 + k * 0.61, a.y / 97 + 3.1);
      points.push_back({a.x + dx * t - dy / length * offset, a.y + dy * t + dx / length * offset});
    }
  }
  return SmoothCurve(points, 10);
}

void DrawRoad(Canvas* canvas, const std::vector<Point>& line, bool main) {
  if (main) {
    // The wider dark line goes first and shows as a casing 1.1 pixels wide on each side of the
    // lighter one.
    DrawPolyline(canvas, line, 5.2, {92, 70, 50}, 0.9);
    DrawPolyline(canvas, line, 3.0, {248, 214, 118}, 1.0);
  } else {
    DrawPolyline(canvas, line, 3.6, {104, 88, 72}, 0.85);
    DrawPolyline(canvas, line, 1.8, {250, 244, 226}, 1.0);
  }
}

void PaintTrees(Canvas* canvas, const HeightField& heights, const Mask& forest, const Noise& noise,
                const TreeStyle& style) {
  int columns = static_cast<int>(canvas->width / style.spacing) + 1;
  int rows = static_cast<int>(canvas->height / style.spacing) + 1;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // The id depends on the grid cell alone, so changing the forest mask adds or removes trees
      // without moving the others.
      uint64_t id = static_cast<uint64_t>(j) * columns + i;
      double x = (i + RandomUnit(21, id)) * style.spacing;
      double y = (j + RandomUnit(22, id)) * style.spacing;
      if (!MaskAt(forest, canvas->width, canvas->height, x, y)) continue;
      // MaskAt has already rejected points off the canvas, so these indices are valid for a height
      // field of the same size.
      int px = static_cast<int>(x), py = static_cast<int>(y);
      double radius = style.radius + style.radiusSpread * RandomUnit(23, id);
      double shade = std::clamp(HillShade(heights, px, py, style.relief), 0.2, 1.5);
      bool broadleaf = GradientNoise(noise, x / 140, y / 140) - 0.3 * (HeightAt(heights, px, py) - 0.5) <
                       style.broadleafShare - 0.05;
      Colour crown = broadleaf ? Colour{60, 112, 50} : Colour{38, 88, 52};
      crown = ScaleColour(crown, (0.85 + 0.3 * RandomUnit(24, id)) * (0.45 + 0.6 * shade));
      FillDisc(canvas, {x + radius * 0.6, y + radius * 0.6}, radius, {18, 40, 22}, 0.55);
      FillDisc(canvas, {x, y}, radius, crown, 1.0);
      FillDisc(canvas, {x - radius * 0.35, y - radius * 0.35}, radius * 0.45, ScaleColour(crown, 1.35), 0.6);
    }
  }
}

void PaintWater(Canvas* canvas, const Mask& water, const std::vector<double>& depth, const Noise& noise) {
  const int width = canvas->width, height = canvas->height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t at = static_cast<size_t>(y) * width + x;
      if (!water[at]) continue;
      Colour colour = MixColour(Colour{118, 176, 218}, Colour{52, 108, 184}, depth[at]);
      colour = ScaleColour(colour, 0.97 + 0.05 * GradientNoise(noise, x / 9.0, y / 3.0));  // ripples
      bool shore = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // Clamping makes a neighbour beyond the canvas the pixel itself, which is water, so the
        // map's edge gets no shore line.
        int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
        shore = shore || !water[static_cast<size_t>(ny) * width + nx];
      }
      canvas->pixels[at] = shore ? MixColour(colour, Colour{40, 84, 150}, 0.6) : colour;
    }
  }
}
