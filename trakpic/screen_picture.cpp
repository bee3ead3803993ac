#include "trakpic/screen_picture.h"

#include <new>
#include <system_error>
#include <thread>

#include "trakpic/dithering.h"
#include "trakpic/row_queue.h"
#include "trakpic/screen_scaling.h"

namespace {

struct Making {
  RowQueue queue;
  NearestColourTable* table = nullptr;
  ScreenPicture* screen = nullptr;
  bool outOfMemory = false;  // the second thread could not get its buffers
};

// Dithers the screen rows the scaling has finished since the last call.
void DitherFinishedRows(ScreenScaler* scaler, Ditherer* ditherer, std::vector<uint16_t>* row, int* dithered) {
  for (; *dithered < scaler->finishedRows; ++*dithered) {
    TakeScaledRow(scaler, *dithered, row->data());
    DitherRow(ditherer, *dithered, row->data());
  }
}

// The second thread: every batch of rows is scaled, and every screen row the
// scaling finishes is dithered at once. Batches are taken (and given back)
// to the end in any case, so the decoder never waits for nothing.
void ScaleAndDither(Making* making) {
  SourceLayout layout;
  if (!WaitForLayout(&making->queue, &layout)) return;
  ScreenScaler scaler;
  Ditherer ditherer;
  std::vector<uint16_t> row;
  try {
    StartScaling(&scaler, layout);
    StartDithering(&ditherer, making->table, making->screen, scaler.left, scaler.top, scaler.width);
    row.resize(static_cast<size_t>(scaler.width) * 3);
  } catch (const std::bad_alloc&) {
    making->outOfMemory = true;
  }
  int dithered = 0;
  while (RowBatch* batch = TakeBatch(&making->queue)) {
    if (!making->outOfMemory) {
      for (int r = 0; r < batch->rowCount; ++r) {
        ScaleSourceRow(&scaler, *batch, r);
        DitherFinishedRows(&scaler, &ditherer, &row, &dithered);
      }
    }
    GiveBack(&making->queue, batch);
  }
  if (!making->outOfMemory && AllRowsCame(&making->queue)) {
    FinishScaling(&scaler);
    DitherFinishedRows(&scaler, &ditherer, &row, &dithered);
  }
}

}  // namespace

bool MakeScreenPicture(PictureFile* picture, NearestColourTable* table, Progress* progress, ScreenPicture* screen,
                       PictureSize* size, std::string* whyNot) {
  Making making;
  making.table = table;
  making.screen = screen;
  std::thread second;
  try {
    second = std::thread(ScaleAndDither, &making);
  } catch (const std::system_error& error) {
    *whyNot = std::string("cannot start a thread: ") + error.what();
    return false;
  }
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
