// trakrender: a trip replayed as the player replays it, for people without
// TRAK: one picture of the finished route, an animated GIF of the replay, or
// the replay's frames as numbered PNG files for a video.
//
//   trakrender TRIP.TRP OUTPUT.png|OUTPUT.gif|OUTPUT/ [--panel] [--fps N]
//              [--elements-per-frame N] [--hold S] [--scale 1|2]
//
// Run in a folder that holds the trip's picture program and the player's
// palette (and, with --panel, its icons), as the player is. It never opens a
// window. Exit status: 0 done, 1 failed (one line on standard error says why;
// nothing is left behind), 2 wrong usage.
#include <cstdio>
#include <string>

#include "trakrender/render.h"
#include "trakrender/render_options.h"

int main(int argc, char** argv) {
  RenderRequest request;
  std::string whyNot;
  if (!ParseRenderArguments(argc, argv, &request, &whyNot)) {
    std::fprintf(stderr, "trakrender: %s\n%s\n", whyNot.c_str(), kRenderUsage);
    return kRenderWrongUsage;
  }
  if (request.help) {
    std::printf("%s\n", kRenderUsage);
    return kRenderDone;
  }
  return RenderTrip(request);
}
