// One run of trakrender: checks what the replay needs, replays the trip's
// forward pass headless and writes the picture, the animation or the frames;
// a failure is one line on standard error and leaves nothing behind.
#pragma once

#include "trakrender/render_options.h"

constexpr int kRenderDone = 0;
constexpr int kRenderFailed = 1;
constexpr int kRenderWrongUsage = 2;

// The exit code: kRenderDone or kRenderFailed.
int RenderTrip(const RenderRequest& request);
