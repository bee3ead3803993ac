#include "trakpic/screen_picture.h"

#include <algorithm>
#include <future>
#include <new>
#include <system_error>
#include <thread>

#include "trakpic/dithering.h"
#include "trakpic/row_queue.h"
#include "trakpic/screen_scaling.h"

namespace {

struct Making {
  std::promise<void> running;  // set once the second thread runs
  RowQueue queue;
  NearestColourTable* table = nullptr;
  ScreenPicture* screen = nullptr;
  bool outOfMemory = false;  // the second thread could not get its buffers
};

// A map's coverage (PixelLayout::kRgbAndCoverage) goes through a second
// scaler of its own, fed rows whose three channels are the coverage, so each
// screen pixel learns how much of it holds the map. The colour scaler sums
// colour times coverage; divided by the coverage it is the mean colour of
// the part that holds the map. A screen pixel less than half covered is
// colour 0, as the programs paint where there is no picture.
struct Coverage {
  bool used = false;
  ScreenScaler scaler;
  RowBatch row;                  // one source row's coverage as grey RGB
  std::vector<uint16_t> scaled;  // one screen row of it
  std::vector<uint8_t> empty;    // per pixel of the picture's rectangle: 1 where nothing is covered
};

constexpr int kFullSixteenths = 255 * 16;

void StartCoverage(Coverage* coverage, const SourceLayout& layout, const ScreenScaler& colour) {
  coverage->used = layout.pixels == PixelLayout::kRgbAndCoverage;
  if (!coverage->used) return;
  SourceLayout grey = layout;
  grey.pixels = PixelLayout::kRgb;
  StartScaling(&coverage->scaler, grey);
  coverage->row.stride = layout.width * 3;
  coverage->row.bytes.resize(static_cast<size_t>(coverage->row.stride));
  coverage->row.rowCount = 1;
  coverage->scaled.resize(static_cast<size_t>(colour.width) * 3);
  coverage->empty.assign(static_cast<size_t>(colour.width) * colour.height, 0);
}

void ScaleCoverageRow(Coverage* coverage, const RowBatch& batch, int r) {
  RowBatch& row = coverage->row;
  row.firstRow = batch.firstRow + r * batch.rowStep;
  row.firstColumn = batch.firstColumn;
  row.columnStep = batch.columnStep;
  row.columnCount = batch.columnCount;
  const uint8_t* in = batch.Row(r);
  uint8_t* out = row.bytes.data();
  for (int k = 0; k < batch.columnCount; ++k) out[k * 3] = out[k * 3 + 1] = out[k * 3 + 2] = in[k * 4 + 3];
  ScaleSourceRow(&coverage->scaler, row, 0);
}

// Screen row y of the colour scaler, taken, with its coverage in
// coverage->scaled: divided by the coverage, or black and marked empty where
// less than half of it is covered.
void UncoverRow(Coverage* coverage, int y, uint16_t* row) {
  const int width = coverage->scaler.width;
  uint8_t* empty = &coverage->empty[static_cast<size_t>(y) * width];
  for (int x = 0; x < width; ++x) {
    const int covered = coverage->scaled[static_cast<size_t>(x) * 3];
    uint16_t* pixel = row + static_cast<size_t>(x) * 3;
    if (covered * 2 < kFullSixteenths) {
      empty[x] = 1;
      pixel[0] = pixel[1] = pixel[2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c)
      pixel[c] = static_cast<uint16_t>(
          std::min(kFullSixteenths, (pixel[c] * kFullSixteenths + covered / 2) / covered));
  }
}

// The coverage of a row passed straight: its fourth value in sixteenths, as
// the coverage scaler would give it for a screen row of that one source row.
void TakeStraightCoverage(Coverage* coverage, const RowBatch& batch, int r) {
  const uint8_t* in = batch.Row(r);
  for (int x = 0; x < coverage->scaler.width; ++x)
    coverage->scaled[static_cast<size_t>(x) * 3] = static_cast<uint16_t>(in[x * 4 + 3] << 4);
}

// The pixels left empty become colour 0, once the dithering is done.
void ClearEmptyPixels(const Coverage& coverage, const ScreenScaler& colour, ScreenPicture* screen) {
  if (!coverage.used) return;
  for (int y = 0; y < colour.height; ++y)
    for (int x = 0; x < colour.width; ++x)
      if (coverage.empty[static_cast<size_t>(y) * colour.width + x] != 0)
        (*screen)[static_cast<size_t>(colour.top + y) * kScreenWidth + colour.left + x] = 0;
}

// Dithers the screen rows the scaling has finished since the last call.
void DitherFinishedRows(ScreenScaler* scaler, Coverage* coverage, Ditherer* ditherer, std::vector<uint16_t>* row,
                        int* dithered) {
  for (; *dithered < scaler->finishedRows; ++*dithered) {
    TakeScaledRow(scaler, *dithered, row->data());
    if (coverage->used) {
      TakeScaledRow(&coverage->scaler, *dithered, coverage->scaled.data());
      UncoverRow(coverage, *dithered, row->data());
    }
    DitherRow(ditherer, *dithered, row->data());
  }
}

// A row of a picture that passes straight (screen_scaling.h) is dithered as
// it comes.
void DitherStraightRow(const ScreenScaler& scaler, Coverage* coverage, Ditherer* ditherer, const RowBatch& batch,
                       int r, std::vector<uint16_t>* row, int* dithered) {
  PassRowStraight(scaler, batch, r, row->data());
  if (coverage->used) {
    TakeStraightCoverage(coverage, batch, r);
    UncoverRow(coverage, *dithered, row->data());
  }
  DitherRow(ditherer, *dithered, row->data());
  ++*dithered;
}

// The second thread: every batch of rows is scaled, and every screen row the
// scaling finishes is dithered at once. Batches are taken (and given back)
// to the end in any case, so the decoder never waits for nothing.
void ScaleAndDither(Making* making) {
  making->running.set_value();
  // The screen's memory is taken while the decoder reads the header; should
  // there be none, StartDithering below finds so again.
  try {
    making->screen->resize(kScreenBytes);
  } catch (const std::bad_alloc&) {
  }
  SourceLayout layout;
  if (!WaitForLayout(&making->queue, &layout)) return;
  ScreenScaler scaler;
  Coverage coverage;
  Ditherer ditherer;
  std::vector<uint16_t> row;
  try {
    StartScaling(&scaler, layout);
    StartCoverage(&coverage, layout, scaler);
    StartDithering(&ditherer, making->table, making->screen, scaler.left, scaler.top, scaler.width);
    row.resize(static_cast<size_t>(scaler.width) * 3);
  } catch (const std::bad_alloc&) {
    making->outOfMemory = true;
  }
  const bool straight = PassesRowsStraight(scaler);
  int dithered = 0;
  while (RowBatch* batch = TakeBatch(&making->queue)) {
    if (!making->outOfMemory) {
      for (int r = 0; r < batch->rowCount; ++r) {
        if (straight) {
          DitherStraightRow(scaler, &coverage, &ditherer, *batch, r, &row, &dithered);
          continue;
        }
        ScaleSourceRow(&scaler, *batch, r);
        if (coverage.used) ScaleCoverageRow(&coverage, *batch, r);
        DitherFinishedRows(&scaler, &coverage, &ditherer, &row, &dithered);
      }
    }
    GiveBack(&making->queue, batch);
  }
  if (!making->outOfMemory && AllRowsCame(&making->queue)) {
    FinishScaling(&scaler);
    if (coverage.used) FinishScaling(&coverage.scaler);
    DitherFinishedRows(&scaler, &coverage, &ditherer, &row, &dithered);
    ClearEmptyPixels(coverage, scaler, making->screen);
  }
}

}  // namespace

bool MakeScreenPicture(PictureFile* picture, NearestColourTable* table, Progress* progress, ScreenPicture* screen,
                       PictureSize* size, std::string* whyNot) {
  Making making;
  making.table = table;
  making.screen = screen;
  std::future<void> running = making.running.get_future();
  std::thread second;
  try {
    second = std::thread(ScaleAndDither, &making);
  } catch (const std::system_error& error) {
    *whyNot = std::string("cannot start a thread: ") + error.what();
    return false;
  }
  // A new thread waits on this one's processor until it is moved to an idle
  // one or this one blocks, which can take milliseconds; waiting here for it
  // to run lets it start at once.
  running.wait();
  bool ok = false;
  try {
    ok = ReadPicture(picture, &making.queue, progress, whyNot);
  } catch (const std::bad_alloc&) {
    FinishRows(&making.queue, false);
    *whyNot = "out of memory reading " + picture->path;
  }
  second.join();
  if (ok && making.outOfMemory) {
    *whyNot = "out of memory making the picture from " + picture->path;
    ok = false;
  }
  size->width = making.queue.layout.pictureWidth;
  size->height = making.queue.layout.pictureHeight;
  return ok;
}
