// Handing decoded rows from the decoder to the scaling and dithering, which
// run on a thread of their own so that they keep pace with the decoding
// instead of following it. Rows travel in batches through a few buffers that
// are reused, so memory grows with the picture's width, never with its area.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// How a decoder's pixels are laid out in a row.
enum class PixelLayout {
  kRgb,           // red, green, blue
  kRgba,          // red, green, blue, alpha (composited over black later)
  kInvertedCmyk,  // Adobe CMYK as nearly every CMYK JPEG stores it: 255 = no ink
  kRgbAndCoverage,  // red, green, blue, and how much of the pixel holds the map: 255 all of
                    // it, 0 none (no data there: a nodata value, beyond the map's edge, a
                    // missing tile), which ends as colour 0 on the screen
};

constexpr int BytesPerPixel(PixelLayout layout) { return layout == PixelLayout::kRgb ? 3 : 4; }

// What the decoder tells before the first row.
struct SourceLayout {
  int pictureWidth = 0;   // as the file declares it: what is fitted on the screen
  int pictureHeight = 0;
  int width = 0;          // as decoded (smaller when the JPEG decoder scales)
  int height = 0;
  bool interlaced = false;  // rows arrive in passes (Adam7), not top to bottom
  PixelLayout pixels = PixelLayout::kRgb;
};

// Rows of the decoded picture: row r of the batch is source row
// firstRow + r * rowStep, and holds columnCount pixels that stand at columns
// firstColumn, firstColumn + columnStep, ... (an interlace pass holds every
// eighth, fourth or second pixel; a plain row all of them).
struct RowBatch {
  std::vector<uint8_t> bytes;
  int firstRow = 0;
  int rowStep = 1;
  int rowCount = 0;
  int firstColumn = 0;
  int columnStep = 1;
  int columnCount = 0;
  int stride = 0;  // bytes from one row to the next

  uint8_t* Row(int r) { return bytes.data() + static_cast<size_t>(r) * stride; }
  const uint8_t* Row(int r) const { return bytes.data() + static_cast<size_t>(r) * stride; }
  // How many rows of stride bytes the batch can take.
  int Capacity() const { return static_cast<int>(bytes.size() / static_cast<size_t>(stride)); }
};

struct RowQueue {
  std::mutex lock;
  std::condition_variable changed;
  SourceLayout layout;
  bool started = false;             // layout is set
  bool finished = false;            // no more rows will come
  bool complete = false;            // ... and all of them came
  size_t batchBytes = 0;
  size_t allowedBatches = 0;        // how many the decoder may fill now
  size_t mostBatches = 0;           // ... at most
  bool decoderWaited = false;       // for an empty batch
  std::deque<RowBatch> batches;     // made as the decoder needs them
  std::deque<RowBatch*> empty;      // for the decoder to fill
  std::deque<RowBatch*> full;       // for the scaling to take
};

// Decoder side. StartRows sets the layout; NextBatch gives an empty buffer,
// a new one while there may be more, else waits for one to come back;
// HandOver passes a filled one on. FinishRows says no more will come,
// complete or not (after a failure), and lets the other side end.
void StartRows(RowQueue* queue, const SourceLayout& layout);
RowBatch* NextBatch(RowQueue* queue);
void HandOver(RowQueue* queue, RowBatch* batch);
void FinishRows(RowQueue* queue, bool complete);

// Scaling side. WaitForLayout is false when the decoder finished without
// starting (a file refused at its header). TakeBatch gives the next filled
// batch, or null once the decoder has finished and all were taken;
// GiveBack returns it for filling. AllRowsCame tells, once TakeBatch has
// given null, whether the picture came whole.
bool WaitForLayout(RowQueue* queue, SourceLayout* layout);
RowBatch* TakeBatch(RowQueue* queue);
void GiveBack(RowQueue* queue, RowBatch* batch);
bool AllRowsCame(RowQueue* queue);
