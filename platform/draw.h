// Drawing primitives on the shared screen, the subset of the old graphics
// library that the programs use. One drawing state (colour, line style and
// thickness, fill colour, text style) as the library had. Everything clips to
// the screen: reads outside it give colour 0, writes outside it are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxX = 1023;
constexpr int kMaxY = 767;

enum class LineStyle { Solid, Dotted };
// Thickness 1 and 3 as the library knew them; 0 draws as 1.
constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;

// Font numbers as the library numbered them: 0 is the 8 x 8 bitmap font.
enum class Font { Default = 0, Triplex = 1, Small = 2, SansSerif = 3, Gothic = 4 };
constexpr int kHorizontal = 0;

int GetMaxX();
int GetMaxY();

void SetColor(int colour);
int GetColor();
void SetLineStyle(LineStyle style, int thickness);
void SetFillStyle(int colour);  // solid fill only
void SetTextStyle(Font font, int direction, int size);  // direction: horizontal only; size 1..10

void ClearDevice();  // the whole screen to colour 0
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);  // both end points included
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);  // filled in the fill colour, no outline
void Circle(int x, int y, int radius);

// A saved box: its size and its pixels row by row (reads off the screen are 0).
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
// Bytes a saved box of (x1, y1)-(x2, y2) needs, as the library reported it.
int ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, ScreenImage& image);
void PutImage(int x, int y, const ScreenImage& image);  // copy mode

// Text in the current font, size and colour, placed by its top-left corner.
// Bytes are code page 437.
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Graph results, numbered as the library numbered them.
constexpr int kGrOk = 0;
constexpr int kGrError = -11;           // a bad argument (a line thickness other than 0, 1, 3)
constexpr int kGrInvalidFont = -13;     // a font's table is empty or malformed
constexpr int kGrInvalidFontNum = -14;  // no stroke font has that number

// Stroke font registration as the library did it for linked fonts: returns
// the font number, or a negative graph result when the font data is unusable.
// The fonts are linked in, so drawing with one works whether or not it was
// registered; registering checks that its table is usable.
int RegisterStrokeFont(Font font);
// The result of the last failed operation, kGrOk if none; reading it resets
// it to kGrOk, as the library did.
int GraphResult();
std::string GraphErrorText(int result);  // an English text for a result
