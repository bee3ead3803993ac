// A video read back by FFmpeg's own tools as a browser or a phone would see
// it: ffprobe for the stream, ffmpeg for the pictures, which are compared
// with trakrender's frames by the colours of 8 x 8 blocks.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/program_run.h"
#include "tests/harness/scenario.h"

// What ffprobe says of the first video stream and of the file, by name
// ("codec_name" -> "h264", "duration" -> "7.933333").
std::map<std::string, std::string> Probe(const TestFolder& folder, const std::string& name);

// The boxes at the top of an MP4 file, in their order ("ftyp", "moov", ...).
std::vector<std::string> TopBoxes(const std::filesystem::path& path);

struct Colours {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
};

// Any PNG (paletted or not) read back as colours.
Colours ReadColours(const std::filesystem::path& path);

// A video is lossy and keeps colour at half the resolution, so thin lines
// come out blurred: two pictures are compared by the average colour of
// each 8 x 8 block. The most any block's average is off in any channel
// (0 to 255); 255 when the sizes differ.
double WorstBlockDifference(const Colours& a, const Colours& b);

// The peak signal-to-noise ratio of the luma of two pictures (a video's
// frame decoded as a player shows it, and trakrender's frame), in dB, as
// ffmpeg's psnr filter measures it with both turned grey alike. A video's
// loss on a map stays above 35 dB; a frame of another moment falls below.
double LumaPsnr(const TestFolder& folder, const std::filesystem::path& a, const std::filesystem::path& b);
constexpr double kLeastLumaPsnr = 35;

// The peak signal-to-noise ratio, in dB, of the average colours of the 8 x 8
// blocks of two pictures over all three channels: what is left of the
// difference once the chroma yuv420p halves is averaged out. 0 when the
// sizes differ, 99 when they are equal.
double BlockMeansPsnr(const Colours& a, const Colours& b);

// Far more than the video's loss (some 11 on the sample trip), far less
// than a route element missing from a block or a frame from elsewhere.
constexpr double kMostBlockDifference = 24;

// trakrender's file of frame number n (1 on) in a frame folder.
std::string FrameName(int number);

// Frames of the video (0 on) decoded by ffmpeg into PNG files, in order.
std::vector<std::filesystem::path> DecodeFrames(const TestFolder& folder, const std::string& video,
                                                const std::vector<int>& frames);
