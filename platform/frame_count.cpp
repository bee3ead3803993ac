/*
 * Keeps one process-wide count that starts at zero and only grows.
 */
#include "platform/frame_count.h"

namespace {

uint64_t framesShown = 0;

}  // namespace

void CountFrameShown() { ++framesShown; }

uint64_t FramesShown() { return framesShown; }
