// How the replay is cut into frames: frame 0 is the picture before the first
// element, frame f (f >= 1) the screen after f x elementsPerFrame elements,
// and the last frame the finished pass. Frame times follow the frame rate
// in hundredths of a second, rounded so they add up to the exact time; the
// last frame is held on top of its own time.
#pragma once

#include <cstdint>

#include "trakrender/render_options.h"

struct FramePlan {
  int32_t elements = 0;
  int elementsPerFrame = 1;
  int frames = 1;
  int framesPerSecond = 30;
  double holdSeconds = 0;
};

// Without --elements-per-frame, the fewest elements a frame that keep the
// replay within kLongestReplaySeconds (the hold comes on top).
FramePlan PlanFrames(const RenderRequest& request, int32_t elements);

// The time frame f is shown, in hundredths of a second.
int FrameCentiseconds(const FramePlan& plan, int frame);

// How many copies of the last frame a frame folder adds for the hold.
int HoldFrames(const FramePlan& plan);
