// One run of trakrender: checks what the replay needs, replays the trip's
// forward pass headless and writes the picture, the animation or the frames;
// a failure is one line on standard error and leaves nothing behind.
#pragma once

#include <string>

#include "trakrender/render_options.h"

constexpr int kRenderDone = 0;
constexpr int kRenderFailed = 1;

// The whole run but its last line: true with what was made, false with one
// line saying why not (and nothing left behind).
bool RenderToOutput(const RenderRequest& request, std::string* summary, std::string* whyNot);

// The run with its line: the summary on standard output, or the failure on
// standard error. The exit code: kRenderDone or kRenderFailed.
int RenderTrip(const RenderRequest& request);
