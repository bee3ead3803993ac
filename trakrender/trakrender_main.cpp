// trakrender: a trip replayed as the player replays it, for people without
// TRAK: one picture of the finished route, an animated GIF of the replay, the
// replay as a video (MP4 or WebM), its frames as numbered PNG files, or a
// web page that replays it in a browser. Several trips over one picture are
// replayed one after another, each over the finished routes before it.
//
//   trakrender TRIP.TRP [TRIP.TRP ...] OUTPUT.png|OUTPUT.gif|OUTPUT/|OUTPUT.mp4
//              |OUTPUT.webm|OUTPUT.html [--panel] [--fps N] [--elements-per-frame N]
//              [--hold S] [--scale 1|2]
//
// Run in a folder that holds the trips' picture program and the player's
// palette (and, with --panel, its icons), as the player is. It never opens a
// window. Exit status: 0 done, 1 failed (one line on standard error says why;
// nothing is left behind), 2 wrong usage.
#include <cstdio>
#include <string>

#include "support/command_line/command_line.h"
#include "trakrender/render.h"
#include "trakrender/render_options.h"

int main(int argc, char** argv) {
  RenderRequest request;
  std::string whyNot;
  const bool parsed = ParseRenderArguments(argc, argv, &request, &whyNot);
  ToolCommandLine asked;
  asked.help = request.help;
  asked.version = request.version;
  if (const int code = EndOnUsage("trakrender", kRenderUsage, parsed, asked, whyNot); code >= 0) return code;
  return RenderTrip(request);
}
