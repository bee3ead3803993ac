// Scaling a picture to the 1024 x 768 screen, aspect kept: it is fitted inside
// and centred, and the border left over on two sides is black.
//
// Each axis is resampled by itself. Shrinking averages the area each screen
// pixel covers (a box filter), so fine detail turns into its average colour
// instead of aliasing; enlarging interpolates linearly between the two
// nearest source pixels. The weights are exact integers: along an axis of
// S source and O screen pixels, a source pixel is O units long and a screen
// pixel S units when shrinking, so each weight is the length two pixels
// share, and the weights of a screen pixel add up to S exactly; enlarging
// counts in 1/(2 O) of a source pixel. Sums are kept whole (64 bits) and
// divided once at the end, so a flat colour stays exactly that colour and a
// two-colour split keeps its proportion, whatever the ratio.
//
// The rows stream through: each decoded row is shrunk across at once, then
// added into the few screen rows it covers, and a screen row is handed on as
// soon as its last source row has come. Memory grows with the screen's width
// and the source row's, not with the picture's height. Rows of an interlaced
// picture arrive in passes, so all screen rows stay open until the end.
#pragma once

#include <cstdint>
#include <vector>

#include "trakpic/row_queue.h"

// The rectangle a width x height picture fills on the screen.
void FitOnScreen(int width, int height, int* left, int* top, int* fittedWidth, int* fittedHeight);

// One axis: for each screen pixel its first and last source pixel, their
// weights, and the weight of every source pixel between them (whole pixels
// inside a shrinking box; none when enlarging).
struct AxisFilter {
  int64_t denominator = 1;  // what the weights of one screen pixel add up to
  uint32_t innerWeight = 0;
  std::vector<int32_t> first, last;
  std::vector<uint32_t> firstWeight, lastWeight;  // lastWeight is 0 when first == last
};

AxisFilter MakeAxisFilter(int sourceLength, int screenLength);

struct ScreenScaler {
  int left = 0, top = 0, width = 0, height = 0;  // the picture's rectangle on the screen
  int sourceWidth = 0, sourceHeight = 0;
  PixelLayout pixels = PixelLayout::kRgb;
  AxisFilter across, down;
  double toSixteenths = 0;       // 16 / (across.denominator * down.denominator)
  int openRows = 0;              // screen rows kept as sums at once
  bool allOpen = false;          // interlaced: every row stays open until the end
  std::vector<uint64_t> sums;    // openRows x width x 3, a ring indexed by screen row
  std::vector<uint32_t> acrossRow;  // one source row shrunk across: width x 3
  std::vector<uint8_t> rgbRow;     // one source row as red, green, blue
  std::vector<uint32_t> runningTotals;  // per source pixel and channel: the sum of the row before it
  int lowestUnfinished = 0;      // screen rows below it are finished
  int finishedRows = 0;          // screen rows 0..finishedRows-1 can be taken
};

void StartScaling(ScreenScaler* scaler, const SourceLayout& layout);
// Adds row r of the batch. Afterwards the rows it finished are ready.
void ScaleSourceRow(ScreenScaler* scaler, const RowBatch& batch, int r);
// After the last row: all screen rows are finished.
void FinishScaling(ScreenScaler* scaler);
// Screen row y (0 = the rectangle's top) in sixteenths of a level, 0..4080,
// width x 3 values; y must be below finishedRows, and each row is taken once,
// in order, before the next source row is added.
void TakeScaledRow(ScreenScaler* scaler, int y, uint16_t* out);

// A picture decoded at the very size of its place on the screen, rows top to
// bottom (not interlaced), needs no resampling: each source row is a screen
// row. Its rows then skip the sums: PassRowStraight gives at once what
// ScaleSourceRow and TakeScaledRow would, value for value.
bool PassesRowsStraight(const ScreenScaler& scaler);
void PassRowStraight(const ScreenScaler& scaler, const RowBatch& batch, int r, uint16_t* out);
