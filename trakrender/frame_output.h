// Where the frames of the replay go: the animated GIF, numbered PNG files
// ("frame-00001.png" on) in the frame folder, or the video; the folder and the
// video repeat the last frame for the hold. A folder's frames are compressed
// a batch at a time on all the machine's cores, then written in their order;
// a frame that shows what the one before it showed (a stop in a paced ride,
// a stretch off the picture) is that one's file again, compressed once.
// An output's buffers are kept from frame to frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // kPaletteBytes
#include "trakrender/frame.h"
#include "trakrender/frame_plan.h"
#include "trakrender/gif_writer.h"
#include "trakrender/output_target.h"
#include "trakrender/render_options.h"
#include "trakrender/video_writer.h"

struct FrameOutput {
  OutputKind kind = OutputKind::Gif;
  const OutputTarget* target = nullptr;
  FramePlan plan;
  uint8_t rgb8[kPaletteBytes] = {};
  GifOutput gif;
  VideoOutput video;
  Picture shown;                 // the animation: what a viewer shows before the next frame
  std::vector<Picture> waiting;  // the folder: frames not yet compressed (the first `waitingCount`)
  std::vector<int> waitingRuns;  // the folder: how many frames in a row show each waiting picture
  std::size_t waitingCount = 0;
  std::vector<std::vector<uint8_t>> files;  // the folder: the waiting frames compressed
  int written = 0;               // the folder: frames written so far
};

FrameOutput StartFrameOutput(OutputKind kind, const OutputTarget& target, const FramePlan& plan,
                             const uint8_t rgb8[kPaletteBytes]);
// Frame `index` (0 on, in order) of the plan.
bool PutFrame(FrameOutput& output, const Picture& frame, int index, std::string* whyNot);
// After the last frame: the rest of the folder, the end of the animation.
bool FinishFrames(FrameOutput& output, std::string* whyNot);
// A failed run lets go of what was started.
void AbandonFrames(FrameOutput& output);

// The frame folder's file of frame number n (1 on).
std::string FrameFileName(int number);

// The frames the output holds: the plan's, and for a folder or a video the
// copies of the last for the hold.
int StoredFrames(const FrameOutput& output);
