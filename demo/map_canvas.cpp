/*
 * Paints coloured shapes onto an in-memory picture, shades height fields and stores the result as
 * an 8-bit RGB PNG. The shape painters work out how much of a pixel a shape covers, measured from
 * the pixel's centre, and hand that times their alpha to BlendPixel, which clips to the canvas and
 * mixes the colour in. Colours stay floating point while painting and are rounded and limited to
 * 0..255 only in SavePng. Painting changes the canvas in place, so later shapes lie over earlier
 * ones.
 */
#include "demo/map_canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

Canvas MakeCanvas(int width, int height) {
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  // Pixels are stored row by row, and the size is widened before multiplying so that a large
  // canvas does not overflow an int.
  canvas.pixels.assign(static_cast<size_t>(width) * height, Colour{0, 0, 0});
  return canvas;
}

Colour MixColour(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour ScaleColour(const Colour& c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

void BlendPixel(Canvas* canvas, int x, int y, const Colour& colour, double alpha) {
  // The shape painters rely on this clipping: FillDisc and FillTurnedBox loop over their whole
  // box, even where it leaves the canvas.
  if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height || alpha <= 0) return;
  Colour& pixel = canvas->pixels[static_cast<size_t>(y) * canvas->width + x];
  pixel = MixColour(pixel, colour, std::min(1.0, alpha));
}

void FillDisc(Canvas* canvas, Point centre, double radius, const Colour& colour, double alpha) {
  int x0 = static_cast<int>(std::floor(centre.x - radius - 1));
  int x1 = static_cast<int>(std::ceil(centre.x + radius + 1));
  int y0 = static_cast<int>(std::floor(centre.y - radius - 1));
  int y1 = static_cast<int>(std::ceil(centre.y + radius + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      double distance = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
      // The edge fades over one pixel: with radius 3, a centre 2.5 away is covered fully, one 3
      // away by half and one 3.5 away not at all.
      double cover = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
      BlendPixel(canvas, x, y, colour, alpha * cover);
    }
  }
}

namespace {

double DistanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  double length2 = dx * dx + dy * dy;
  // Limiting t to 0..1 measures to the nearer end beyond the segment, which gives lines round
  // ends. A segment of zero length would divide by zero, so it counts as the point a.
  double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

void DrawPolyline(Canvas* canvas, const std::vector<Point>& points, double width, const Colour& colour,
                  double alpha) {
  if (points.size() < 2) return;
  // Coverage per pixel is taken from the nearest segment, so joints are not
  // blended twice.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Coverage ends at width / 2 + 0.5, so this margin cuts off no part of the soft edge.
  double reach = width / 2 + 1;
  int x0 = std::max(0, static_cast<int>(std::floor(minX - reach)));
  int x1 = std::min(canvas->width - 1, static_cast<int>(std::ceil(maxX + reach)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY - reach)));
  int y1 = std::min(canvas->height - 1, static_cast<int>(std::ceil(maxY + reach)));
  if (x0 > x1 || y0 > y1) return;
  const int boxWidth = x1 - x0 + 1;
  // Pixels that no segment comes near keep 1e9, which gives them zero coverage in the last pass.
  std::vector<double> nearest(static_cast<size_t>(boxWidth) * (y1 - y0 + 1), 1e9);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Point a = points[i];
    Point b = points[i + 1];
    int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = sy0; y <= sy1; ++y)
      for (int x = sx0; x <= sx1; ++x) {
        double& best = nearest[static_cast<size_t>(y - y0) * boxWidth + (x - x0)];
        best = std::min(best, DistanceToSegment({x + 0.5, y + 0.5}, a, b));
      }
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double distance = nearest[static_cast<size_t>(y - y0) * boxWidth + (x - x0)];
      double cover = std::clamp(width / 2 + 0.5 - distance, 0.0, 1.0);
      if (cover > 0) BlendPixel(canvas, x, y, colour, alpha * cover);
    }
}

void FillTurnedBox(Canvas* canvas, Point centre, double length, double breadth, double angle,
                   const Colour& colour, double alpha) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  // Half the diagonal, plus a margin for the soft edge, holds the box at whatever angle it is
  // turned.
  double reach = std::hypot(length, breadth) / 2 + 1;
  for (int y = static_cast<int>(centre.y - reach); y <= static_cast<int>(centre.y + reach); ++y)
    for (int x = static_cast<int>(centre.x - reach); x <= static_cast<int>(centre.x + reach); ++x) {
      double dx = x + 0.5 - centre.x;
      double dy = y + 0.5 - centre.y;
      // The offset from the centre is turned into the box's own axes, length along the angle and
      // breadth across it; the box is symmetric, so absolute values are enough.
      double along = std::fabs(dx * c + dy * s);
      double across = std::fabs(-dx * s + dy * c);
      double cover = std::clamp(length / 2 + 0.5 - along, 0.0, 1.0) * std::clamp(breadth / 2 + 0.5 - across, 0.0, 1.0);
      BlendPixel(canvas, x, y, colour, alpha * cover);
    }
}

// A Catmull-Rom spline, which passes through the given points. The end points stand in for their
// missing neighbours. Each span leaves out its own end, since the next span starts there, and the
// last point is added once: 5 points with 10 steps give 41.
std::vector<Point> SmoothCurve(const std::vector<Point>& points, int steps) {
  std::vector<Point> curve;
  if (points.size() < 2) return points;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Point p0 = points[i == 0 ? 0 : i - 1];
    Point p1 = points[i];
    Point p2 = points[i + 1];
    Point p3 = points[std::min(points.size() - 1, i + 2)];
    for (int k = 0; k < steps; ++k) {
      double t = static_cast<double>(k) / steps;
      double t2 = t * t;
      double t3 = t2 * t;
      auto blend = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      curve.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  curve.push_back(points.back());
  return curve;
}

double HeightAt(const HeightField& field, int x, int y) {
  // Positions outside the field take the nearest edge value, so HillShade and Slope can ask for
  // neighbours of border pixels. The field must not be empty.
  x = std::clamp(x, 0, field.width - 1);
  y = std::clamp(y, 0, field.height - 1);
  return field.values[static_cast<size_t>(y) * field.width + x];
}

double HillShade(const HeightField& field, int x, int y, double relief) {
  // The neighbours are two pixels apart, so half their difference is the rise per pixel; relief
  // exaggerates it.
  double dx = (HeightAt(field, x + 1, y) - HeightAt(field, x - 1, y)) * 0.5 * relief;
  double dy = (HeightAt(field, x, y + 1) - HeightAt(field, x, y - 1)) * 0.5 * relief;
  // Surface normal (-dx, -dy, 1); light from the upper left, 45 degrees high.
  const double lx = -0.5, ly = -0.5, lz = 0.7071;
  double shade = (-dx * lx - dy * ly + lz) / std::sqrt(dx * dx + dy * dy + 1);
  // Dividing by lz makes flat ground exactly 1. A rise of 1 per pixel to the right faces the light
  // and gives about 1.21, a fall of 1 about 0.21; steep slopes facing away can go below 0.
  return shade / lz;
}

double Slope(const HeightField& field, int x, int y) {
  double dx = (HeightAt(field, x + 1, y) - HeightAt(field, x - 1, y)) * 0.5;
  double dy = (HeightAt(field, x, y + 1) - HeightAt(field, x, y - 1)) * 0.5;
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

// The PNG writer's state, reached only through a pointer so that libpng's
// jump back on an error skips no clean-up.
struct PngWrite {
  FILE* file = nullptr;
  std::vector<png_byte> bytes;
  std::vector<png_bytep> rows;
};

bool WriteRows(png_structp png, png_infop info, PngWrite* write, int width, int height) {
  // An error in the libpng calls below jumps back here with a non-zero value, so this function
  // must still be running when they are made.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, write->file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, write->rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool SavePng(const Canvas& canvas, const std::string& path) {
  PngWrite write;
  write.bytes.resize(static_cast<size_t>(canvas.width) * canvas.height * 3);
  for (size_t i = 0; i < canvas.pixels.size(); ++i) {
    const Colour& c = canvas.pixels[i];
    // Colours may have left the byte range, for instance through ScaleColour with a factor above
    // 1, and would wrap in the cast without the limit: 300 becomes 255.
    write.bytes[i * 3 + 0] = static_cast<png_byte>(std::clamp(std::lround(c.r), 0L, 255L));
    write.bytes[i * 3 + 1] = static_cast<png_byte>(std::clamp(std::lround(c.g), 0L, 255L));
    write.bytes[i * 3 + 2] = static_cast<png_byte>(std::clamp(std::lround(c.b), 0L, 255L));
  }
  write.rows.resize(canvas.height);
  // The rows point into bytes, which must not be resized from here until the picture is written.
  for (int y = 0; y < canvas.height; ++y) write.rows[y] = &write.bytes[static_cast<size_t>(y) * canvas.width * 3];
  write.file = std::fopen(path.c_str(), "wb");
  if (write.file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && WriteRows(png, info, &write, canvas.width, canvas.height);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // The file is closed first so that this happens even after a failed write, and a failing close,
  // where buffered data may not reach the disk, also counts as failure. A failed write leaves the
  // partial file in place.
  return std::fclose(write.file) == 0 && ok;
}
