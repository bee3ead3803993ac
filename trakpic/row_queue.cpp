#include "trakpic/row_queue.h"

#include <algorithm>

namespace {

// Batches of at least this size, to take the lock and wake the other thread
// a few hundred times per picture rather than once per row; and at most this
// much in all, unless two rows of a very wide picture need more. Small
// enough that the first batch comes soon and that the decoder does not stop
// long to take fresh memory (a page fault for every 4 KB) before it; a
// deeper queue gains nothing, as either side waits for the other in the end.
constexpr size_t kBatchBytes = 64 * 1024;
constexpr size_t kAllBatchesBytes = 256 * 1024;
constexpr size_t kFewestBatches = 2;

}  // namespace

void StartRows(RowQueue* queue, const SourceLayout& layout) {
  const size_t rowBytes = static_cast<size_t>(layout.width) * BytesPerPixel(layout.pixels);
  const size_t batchBytes = std::max(kBatchBytes, rowBytes);
  const size_t count = std::max(kFewestBatches, kAllBatchesBytes / batchBytes);
  std::vector<RowBatch> batches(count);
  for (RowBatch& batch : batches) batch.bytes.resize(batchBytes);
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->layout = layout;
  queue->batches = std::move(batches);
  for (RowBatch& batch : queue->batches) queue->empty.push_back(&batch);
  queue->started = true;
  queue->changed.notify_all();
}

RowBatch* NextBatch(RowQueue* queue) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->changed.wait(hold, [queue] { return !queue->empty.empty(); });
  RowBatch* batch = queue->empty.front();
  queue->empty.pop_front();
  return batch;
}

void HandOver(RowQueue* queue, RowBatch* batch) {
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->full.push_back(batch);
  queue->changed.notify_all();
}

void FinishRows(RowQueue* queue, bool complete) {
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->finished = true;
  queue->complete = complete;
  queue->changed.notify_all();
}

bool WaitForLayout(RowQueue* queue, SourceLayout* layout) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->changed.wait(hold, [queue] { return queue->started || queue->finished; });
  if (!queue->started) return false;
  *layout = queue->layout;
  return true;
}

RowBatch* TakeBatch(RowQueue* queue) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->changed.wait(hold, [queue] { return !queue->full.empty() || queue->finished; });
  if (queue->full.empty()) return nullptr;
  RowBatch* batch = queue->full.front();
  queue->full.pop_front();
  return batch;
}

void GiveBack(RowQueue* queue, RowBatch* batch) {
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->empty.push_back(batch);
  queue->changed.notify_all();
}

bool AllRowsCame(RowQueue* queue) {
  std::lock_guard<std::mutex> hold(queue->lock);
  return queue->finished && queue->complete;
}
