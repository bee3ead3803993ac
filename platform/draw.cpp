// The drawing primitives. Every pixel goes through Plot or FillClipped,
// which clip to the screen and set the change mark only when a pixel really
// changes value: the display shows a frame only when the screen changed, and
// the programs rewrite the same pixels over and over (blinking cursors,
// rings redrawn in place), which must cost no frame.
#include "platform/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/screen.h"
#include "platform/stroke_font.h"

namespace {

// The library's drawing state, with its defaults: the highest colour for
// drawing and filling, solid thin lines, the 8 x 8 font at size 1.
struct DrawingState {
  uint8_t colour = 255;
  LineStyle lineStyle = LineStyle::Solid;
  bool thick = false;
  uint8_t fillColour = 255;
  Font font = Font::Default;
  int textSize = 1;
  int graphResult = kGrOk;
};

DrawingState state;

inline bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(kScreenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(kScreenHeight);
}

inline void Plot(uint8_t* screen, int x, int y, uint8_t colour) {
  if (!OnScreen(x, y)) return;
  uint8_t& pixel = screen[y * kScreenWidth + x];
  if (pixel == colour) return;
  pixel = colour;
  MarkScreenChanged();
}

// Fills the box between two corners (in any order), clipped, row by row.
// While the change mark is not yet set, rows are compared first so that a
// fill that changes nothing leaves it unset.
void FillClipped(int x1, int y1, int x2, int y2, uint8_t colour) {
  uint8_t* screen = ScreenPixels();
  if (screen == nullptr) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  size_t width = static_cast<size_t>(x2 - x1 + 1);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = screen + y * kScreenWidth + x1;
    if (!ScreenChanged()) {
      uint8_t* end = row + width;
      if (std::find_if(row, end, [colour](uint8_t p) { return p != colour; }) == end) continue;
      MarkScreenChanged();
    }
    std::memset(row, colour, width);
  }
}

// One line in the given colour: Bresenham from the end with the smaller
// coordinate along the major axis, so a line and its reverse cover the same
// pixels, both ends included. A thick line adds the neighbours on either side
// across the major axis at every step. The dotted pattern is counted from
// (x1, y1): on, off, on, ... so the 14th pixel of a 26-pixel line is off,
// which keeps the cursor cross's centre pixel unpainted.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour, bool dotted, bool thick) {
  uint8_t* screen = ScreenPixels();
  if (screen == nullptr) return;
  int margin = thick ? 1 : 0;
  // A line that lies wholly beyond one edge draws nothing.
  if ((x1 < -margin && x2 < -margin) || (y1 < -margin && y2 < -margin) ||
      (x1 > kMaxX + margin && x2 > kMaxX + margin) || (y1 > kMaxY + margin && y2 > kMaxY + margin))
    return;

  int dx = std::abs(x2 - x1);
  int dy = std::abs(y2 - y1);
  bool xMajor = dx >= dy;
  bool reversed = xMajor ? x1 > x2 : y1 > y2;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int steps = xMajor ? dx : dy;
  int minorStep = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  int major = xMajor ? dx : dy;
  int minor = xMajor ? dy : dx;
  int error = 2 * minor - major;
  int x = x1;
  int y = y1;
  for (int i = 0; i <= steps; ++i) {
    int patternIndex = reversed ? steps - i : i;
    if (!dotted || patternIndex % 2 == 0) {
      Plot(screen, x, y, colour);
      if (thick) {
        if (xMajor) {
          Plot(screen, x, y - 1, colour);
          Plot(screen, x, y + 1, colour);
        } else {
          Plot(screen, x - 1, y, colour);
          Plot(screen, x + 1, y, colour);
        }
      }
    }
    if (error > 0) {
      (xMajor ? y : x) += minorStep;
      error -= 2 * major;
    }
    error += 2 * minor;
    (xMajor ? x : y) += 1;
  }
}

// Midpoint circle of one radius, the eight octants mirrored.
void DrawCircle(uint8_t* screen, int cx, int cy, int radius, uint8_t colour) {
  if (radius < 0) return;
  int x = 0;
  int y = radius;
  int decision = 1 - radius;
  while (x <= y) {
    Plot(screen, cx + x, cy + y, colour);
    Plot(screen, cx - x, cy + y, colour);
    Plot(screen, cx + x, cy - y, colour);
    Plot(screen, cx - x, cy - y, colour);
    Plot(screen, cx + y, cy + x, colour);
    Plot(screen, cx - y, cy + x, colour);
    Plot(screen, cx + y, cy - x, colour);
    Plot(screen, cx - y, cy - x, colour);
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void DrawBitmapText(int x, int y, const std::string& text) {
  uint8_t* screen = ScreenPixels();
  if (screen == nullptr) return;
  int size = state.textSize;
  int cell = kBitmapGlyphSize * size;
  for (size_t i = 0; i < text.size(); ++i) {
    int left = x + static_cast<int>(i) * cell;
    if (left > kMaxX || left + cell <= 0 || y > kMaxY || y + cell <= 0) continue;
    uint8_t code = static_cast<uint8_t>(text[i]);
    for (int row = 0; row < kBitmapGlyphSize; ++row)
      for (int column = 0; column < kBitmapGlyphSize; ++column) {
        if (!BitmapGlyphPixel(code, column, row)) continue;
        int px = left + column * size;
        int py = y + row * size;
        if (size == 1)
          Plot(screen, px, py, state.colour);
        else
          FillClipped(px, py, px + size - 1, py + size - 1, state.colour);
      }
  }
}

struct GraphResultText {
  int result;
  const char* text;
};

const GraphResultText kGraphResultTexts[] = {
    {kGrOk, "No error"},
    {kGrError, "Graphics error"},
    {kGrInvalidFont, "Invalid font file"},
    {kGrInvalidFontNum, "Invalid font number"},
};

}  // namespace

int GetMaxX() { return kMaxX; }
int GetMaxY() { return kMaxY; }

void SetColor(int colour) { state.colour = static_cast<uint8_t>(colour); }
int GetColor() { return state.colour; }

void SetLineStyle(LineStyle style, int thickness) {
  if (thickness != 0 && thickness != kNormalWidth && thickness != kThickWidth) {
    state.graphResult = kGrError;
    return;
  }
  state.lineStyle = style;
  state.thick = thickness == kThickWidth;
}

void SetFillStyle(int colour) { state.fillColour = static_cast<uint8_t>(colour); }

void SetTextStyle(Font font, int direction, int size) {
  (void)direction;  // the programs write horizontally only
  if (static_cast<int>(font) < 0 || static_cast<int>(font) > 4) {
    state.graphResult = kGrInvalidFontNum;
    return;
  }
  state.font = font;
  state.textSize = std::clamp(size, 1, 10);
}

void ClearDevice() { FillClipped(0, 0, kMaxX, kMaxY, 0); }

void PutPixel(int x, int y, int colour) {
  uint8_t* screen = ScreenPixels();
  if (screen != nullptr) Plot(screen, x, y, static_cast<uint8_t>(colour));
}

int GetPixel(int x, int y) {
  const uint8_t* screen = ScreenPixels();
  if (screen == nullptr || !OnScreen(x, y)) return 0;
  return screen[y * kScreenWidth + x];
}

void Line(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2, state.colour, state.lineStyle == LineStyle::Dotted, state.thick);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) { FillClipped(x1, y1, x2, y2, state.fillColour); }

// Circles are solid whatever the line style; a thick circle is three rings.
void Circle(int x, int y, int radius) {
  uint8_t* screen = ScreenPixels();
  if (screen == nullptr) return;
  DrawCircle(screen, x, y, radius, state.colour);
  if (state.thick) {
    DrawCircle(screen, x, y, radius - 1, state.colour);
    DrawCircle(screen, x, y, radius + 1, state.colour);
  }
}

int ImageSize(int x1, int y1, int x2, int y2) {
  return 4 + (std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
}

void GetImage(int x1, int y1, int x2, int y2, ScreenImage& image) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  image.width = x2 - x1 + 1;
  image.height = y2 - y1 + 1;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  const uint8_t* screen = ScreenPixels();
  if (screen == nullptr) return;
  int left = std::max(x1, 0);
  int right = std::min(x2, kMaxX);
  if (left > right) return;
  for (int row = 0; row < image.height; ++row) {
    int y = y1 + row;
    if (y < 0 || y > kMaxY) continue;
    std::memcpy(&image.pixels[static_cast<size_t>(row) * image.width + (left - x1)], screen + y * kScreenWidth + left,
                static_cast<size_t>(right - left + 1));
  }
}

// Only the part of the box that lies on the screen is written back.
void PutImage(int x, int y, const ScreenImage& image) {
  uint8_t* screen = ScreenPixels();
  if (screen == nullptr || image.width <= 0 || image.height <= 0) return;
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height) return;
  int left = std::max(x, 0);
  int right = std::min(x + image.width - 1, kMaxX);
  if (left > right) return;
  size_t span = static_cast<size_t>(right - left + 1);
  for (int row = 0; row < image.height; ++row) {
    int screenY = y + row;
    if (screenY < 0 || screenY > kMaxY) continue;
    const uint8_t* source = &image.pixels[static_cast<size_t>(row) * image.width + (left - x)];
    uint8_t* target = screen + screenY * kScreenWidth + left;
    if (std::memcmp(target, source, span) == 0) continue;
    std::memcpy(target, source, span);
    MarkScreenChanged();
  }
}

void OutTextXY(int x, int y, const std::string& text) {
  if (state.font == Font::Default) {
    DrawBitmapText(x, y, text);
    return;
  }
  // Strokes are one-pixel solid lines whatever the line style.
  for (const StrokeSegment& s : LayOutStrokeText(state.font, state.textSize, x, y, text))
    DrawLine(s.x1, s.y1, s.x2, s.y2, state.colour, false, false);
}

int TextWidth(const std::string& text) {
  if (state.font == Font::Default) return BitmapTextWidth(state.textSize, text);
  return StrokeTextWidth(state.font, state.textSize, text);
}

int TextHeight(const std::string& text) {
  (void)text;  // the height is the font's, whatever the text
  if (state.font == Font::Default) return BitmapTextHeight(state.textSize);
  return StrokeTextHeight(state.font, state.textSize);
}

int RegisterStrokeFont(Font font) {
  const StrokeFontTable* table = StrokeFontTableOf(font);
  if (table == nullptr) {
    state.graphResult = kGrInvalidFontNum;
    return kGrInvalidFontNum;
  }
  if (table->glyphCount != kStrokeGlyphCount || table->glyphs == nullptr || table->points == nullptr) {
    state.graphResult = kGrInvalidFont;
    return kGrInvalidFont;
  }
  return static_cast<int>(font);
}

int GraphResult() {
  int result = state.graphResult;
  state.graphResult = kGrOk;
  return result;
}

std::string GraphErrorText(int result) {
  for (const GraphResultText& entry : kGraphResultTexts)
    if (entry.result == result) return entry.text;
  return "Graphics error (" + std::to_string(result) + ")";
}
