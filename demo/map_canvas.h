// A floating-point RGB canvas for the demo maps with the few drawing steps
// they need: blended pixels, soft-edged discs and thick polylines, rotated
// boxes, terrain shading, and saving as an 8-bit PNG.
#pragma once

#include <string>
#include <vector>

struct Colour {
  double r, g, b;
};

struct Point {
  double x, y;
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
};

struct HeightField {
  int width = 0;
  int height = 0;
  std::vector<double> values;  // 0..1, row by row
};

Canvas MakeCanvas(int width, int height);
Colour MixColour(const Colour& a, const Colour& b, double t);
Colour ScaleColour(const Colour& c, double factor);
void BlendPixel(Canvas* canvas, int x, int y, const Colour& colour, double alpha);

// Discs and lines with a one-pixel soft edge.
void FillDisc(Canvas* canvas, Point centre, double radius, const Colour& colour, double alpha);
void DrawPolyline(Canvas* canvas, const std::vector<Point>& points, double width, const Colour& colour,
                  double alpha);
// A box of the given size turned by angle (radians) about its centre.
void FillTurnedBox(Canvas* canvas, Point centre, double length, double breadth, double angle,
                   const Colour& colour, double alpha);

// A smooth curve through the points (Catmull-Rom), steps points per span.
std::vector<Point> SmoothCurve(const std::vector<Point>& points, int steps);

double HeightAt(const HeightField& field, int x, int y);
// Light on the slope at a pixel, 1 for flat ground, brighter facing the light
// from the upper left, darker away from it. relief exaggerates the slopes.
double HillShade(const HeightField& field, int x, int y, double relief);
// Steepness: the height change per pixel.
double Slope(const HeightField& field, int x, int y);

// Writes an 8-bit RGB PNG; false on failure.
bool SavePng(const Canvas& canvas, const std::string& path);
