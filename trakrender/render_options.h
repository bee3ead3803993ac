// What a run of trakrender is asked for: the trips, the output (its kind told
// by its name) and the options, read from the command line.
#pragma once

#include <string>
#include <vector>

// OUTPUT.png: the finished pass as one picture; OUTPUT.gif: the replay as an
// animation; OUTPUT/ (a name ending in '/'): the animation's frames as
// numbered PNG files; OUTPUT.mp4 and OUTPUT.webm: the animation as a video;
// OUTPUT.html: a web page that replays the trip (web_page.h).
enum class OutputKind { Png, Gif, FrameFolder, Mp4, WebM, WebPage };

struct RenderRequest {
  std::vector<std::string> tripPaths;  // replayed one after another (trip_sequence.h)
  std::string outputPath;
  OutputKind kind = OutputKind::Png;
  bool panel = false;         // the player's status line, magnifier, marker, borders, icons and details
  int framesPerSecond = 30;
  int elementsPerFrame = 0;   // 0: as many as keep the replay within kLongestReplaySeconds
  double holdSeconds = 2.0;   // how long the last frame stays
  int scale = 1;              // 2: half the size, each 2 x 2 block one pixel
  bool help = false;
  bool version = false;
};

constexpr int kLongestReplaySeconds = 20;

constexpr const char* kRenderUsage =
    "usage: trakrender TRIP.TRP [TRIP.TRP ...] OUTPUT.png|OUTPUT.gif|OUTPUT/|OUTPUT.mp4|OUTPUT.webm|OUTPUT.html"
    " [--panel] [--fps N] [--elements-per-frame N] [--hold S] [--scale 1|2]";

// Reads the arguments into the request; false with one line saying what is
// wrong (an unknown option, a value out of its range, an output name of no
// known kind).
bool ParseRenderArguments(int argc, char** argv, RenderRequest* request, std::string* whyNot);
