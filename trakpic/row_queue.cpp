#include "trakpic/row_queue.h"

#include <algorithm>

namespace {

// Batches of at least this size, to take the lock and wake the other thread
// a few hundred times per picture rather than once per row. Batches are made
// only as the decoder gets ahead (fresh memory costs a page fault every
// 4 KB), up to kUsualBytes in all: a decoder of rows one after the other
// needs no more, as either side ends up waiting for the other, and the
// scaling's thread, should it wait on the decoder's processor, runs as soon
// as the decoder waits. A decoder that hands rows over in bursts, as a map
// reader its strips, has to wait for the scaling to take a burst's last rows
// and then leaves it without rows while it reads the next: once the scaling
// finds the queue empty after the decoder waited, the queue may hold up to
// kMostBytes. (Two rows of a very wide picture may need more.)
constexpr size_t kBatchBytes = 64 * 1024;
constexpr size_t kUsualBytes = 256 * 1024;
constexpr size_t kMostBytes = 2 * 1024 * 1024;
constexpr size_t kFewestBatches = 2;

}  // namespace

void StartRows(RowQueue* queue, const SourceLayout& layout) {
  const size_t rowBytes = static_cast<size_t>(layout.width) * BytesPerPixel(layout.pixels);
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->layout = layout;
  queue->batchBytes = std::max(kBatchBytes, rowBytes);
  queue->allowedBatches = std::max(kFewestBatches, kUsualBytes / queue->batchBytes);
  queue->mostBatches = std::max(kFewestBatches, kMostBytes / queue->batchBytes);
  queue->started = true;
  queue->changed.notify_all();
}

RowBatch* NextBatch(RowQueue* queue) {
  std::unique_lock<std::mutex> hold(queue->lock);
  auto ready = [queue] { return !queue->empty.empty() || queue->batches.size() < queue->allowedBatches; };
  if (!ready()) {
    queue->decoderWaited = true;
    queue->changed.wait(hold, ready);
  }
  if (!queue->empty.empty()) {
    RowBatch* batch = queue->empty.front();
    queue->empty.pop_front();
    return batch;
  }
  RowBatch* batch = &queue->batches.emplace_back();
  const size_t bytes = queue->batchBytes;
  hold.unlock();
  batch->bytes.resize(bytes);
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
  if (queue->full.empty() && queue->decoderWaited && queue->allowedBatches < queue->mostBatches) {
    queue->allowedBatches = queue->mostBatches;
    queue->changed.notify_all();
  }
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
