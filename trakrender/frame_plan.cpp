#include "trakrender/frame_plan.h"

#include <cmath>

namespace {

int32_t CeilDivide(int32_t a, int32_t b) { return (a + b - 1) / b; }

// Where frame f starts, in hundredths of a second from the first.
long StartCentiseconds(const FramePlan& plan, int frame) {
  return std::lround(100.0 * frame / plan.framesPerSecond);
}

}  // namespace

FramePlan PlanFrames(const RenderRequest& request, int32_t elements) {
  FramePlan plan;
  plan.elements = elements;
  plan.framesPerSecond = request.framesPerSecond;
  plan.holdSeconds = request.holdSeconds;
  if (request.elementsPerFrame > 0) {
    plan.elementsPerFrame = request.elementsPerFrame;
  } else {
    // The first frame shows no element yet, the others share the elements.
    const int32_t framesForElements = kLongestReplaySeconds * request.framesPerSecond - 1;
    plan.elementsPerFrame = elements > 0 ? CeilDivide(elements, framesForElements) : 1;
  }
  plan.frames = 1 + CeilDivide(elements, plan.elementsPerFrame);
  return plan;
}

int FrameCentiseconds(const FramePlan& plan, int frame) {
  long time = StartCentiseconds(plan, frame + 1) - StartCentiseconds(plan, frame);
  if (frame == plan.frames - 1) time += std::lround(plan.holdSeconds * 100);
  return static_cast<int>(time);
}

int HoldFrames(const FramePlan& plan) { return static_cast<int>(std::lround(plan.holdSeconds * plan.framesPerSecond)); }
