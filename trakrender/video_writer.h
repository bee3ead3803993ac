// Writing the replay as a video with FFmpeg's libraries: MP4 with H.264 or
// WebM with VP9, both in yuv420p, as browsers and phones play them. Each
// frame's palette indices become colours through the palette, which swscale
// turns into yuv420p (BT.709, limited range, and the stream says so); the
// frames follow at a constant rate. The MP4's index stands at its front, so
// it plays while it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"  // kPaletteBytes
#include "trakrender/frame.h"

enum class VideoFormat { Mp4, WebM };

// FFmpeg's contexts for one file, freed when the output goes.
struct VideoEncoder;
struct VideoEncoderEnd {
  void operator()(VideoEncoder* encoder) const;
};

struct VideoOutput {
  std::unique_ptr<VideoEncoder, VideoEncoderEnd> encoder;
};

// Starts the file at `path`, which FFmpeg opens anew (an MP4 is read back
// from there to move its index to the front), for frames of width x height
// at framesPerSecond. The encoders take even sizes only: an odd width or
// height loses its last column or row.
bool StartVideo(const std::string& path, VideoFormat format, int width, int height, int framesPerSecond,
                VideoOutput& out, std::string* whyNot);

// Adds the frame, shown for `copies` frame times (1 and up).
bool AddVideoFrame(VideoOutput& out, const Picture& frame, const uint8_t rgb8[kPaletteBytes], int copies,
                   std::string* whyNot);

// Drains the encoder, ends the file and closes it.
bool FinishVideo(VideoOutput& out, std::string* whyNot);
// Lets go of an unfinished file.
void AbandonVideo(VideoOutput& out);
