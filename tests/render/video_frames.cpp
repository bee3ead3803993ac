/*
 * Runs ffprobe and ffmpeg on videos in a test folder and measures how far decoded pictures are
 * from expected ones. Frames are pulled out of a video as PNG files, read back as packed RGB, and
 * compared either by the means of 8 x 8 blocks or by ffmpeg's own psnr filter. Failures of the
 * tools or of reading a picture are recorded as gtest failures without stopping the test, so
 * callers still get an empty or partial result.
 */
#include "tests/render/video_frames.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/harness/file_bytes.h"

namespace fs = std::filesystem;

// Splits each key=value line ffprobe prints at its first equals sign; -count_frames makes it
// decode the stream, so nb_read_frames is a real count and not the container's claim.
std::map<std::string, std::string> Probe(const TestFolder& folder, const std::string& name) {
  ProgramRun run = RunProgramWithArguments(
      folder.path, "/usr/bin/ffprobe",
      {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
       "stream=codec_name,profile,level,pix_fmt,width,height,r_frame_rate,nb_read_frames,color_space:format=duration",
       "-of", "default=noprint_wrappers=1", name});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, std::string> fields;
  for (const std::string& line : run.OutLines()) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

// Walks the file by the big-endian size that starts each box, reading only the headers; a box's
// type is listed even if its size runs past the end.
std::vector<std::string> TopBoxes(const fs::path& path) {
  const std::string bytes = FileBytes(path);
  std::vector<std::string> boxes;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<uint8_t>(bytes[at + i]);
    boxes.push_back(bytes.substr(at + 4, 4));
    if (size == 1 && at + 16 <= bytes.size()) {  // a 64-bit size follows the type
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    // A size below its own 8-byte header, such as 0 for a box reaching to the end of the file,
    // ends the walk; adding 0 would loop forever.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

Colours ReadColours(const fs::path& path) {
  Colours colours;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return colours;
  }
  image.format = PNG_FORMAT_RGB;
  colours.width = static_cast<int>(image.width);
  colours.height = static_cast<int>(image.height);
  colours.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, colours.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    colours = Colours{};
  }
  png_image_free(&image);
  return colours;
}

namespace {

// The mean difference of each 8 x 8 block in each channel, a - b.
std::vector<double> BlockMeanDifferences(const Colours& a, const Colours& b) {
  // Differences are summed with their sign, so noise of +4 and -4 cancels while a shift of colour
  // stays. Rows and columns past the last whole block are left out.
  std::vector<double> means;
  for (int top = 0; top + 8 <= a.height; top += 8)
    for (int left = 0; left + 8 <= a.width; left += 8)
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int y = top; y < top + 8; ++y)
          for (int x = left; x < left + 8; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3 + channel;
            sum += a.rgb[at] - b.rgb[at];
          }
        means.push_back(sum / 64.0);
      }
  return means;
}

bool SameSize(const Colours& a, const Colours& b) {
  return a.width == b.width && a.height == b.height && !a.rgb.empty();
}

}  // namespace

// Pictures of different sizes, or empty ones, count as the largest possible difference.
double WorstBlockDifference(const Colours& a, const Colours& b) {
  if (!SameSize(a, b)) return 255;
  double worst = 0;
  for (double mean : BlockMeanDifferences(a, b)) worst = std::max(worst, std::abs(mean));
  return worst;
}

// Equal means give 99 in place of infinity, and unlike sizes give 0. If every block mean is off by
// 1, the error is 1 and the result about 48.1 dB.
double BlockMeansPsnr(const Colours& a, const Colours& b) {
  if (!SameSize(a, b)) return 0;
  const std::vector<double> means = BlockMeanDifferences(a, b);
  double squares = 0;
  for (double mean : means) squares += mean * mean;
  const double error = means.empty() ? 0 : squares / means.size();
  return error == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / error);
}

double LumaPsnr(const TestFolder& folder, const fs::path& a, const fs::path& b) {
  ProgramRun run = RunProgramWithArguments(
      folder.path, "/usr/bin/ffmpeg",
      {"-v", "info", "-nostats", "-i", a.string(), "-i", b.string(), "-lavfi",
       "[0]format=gray[a];[1]format=gray[b];[a][b]psnr", "-f", "null", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The filter's summary goes to stderr at info level, hence -v info above; the value runs from
  // after the 7 characters of the label to the next space.
  const std::size_t at = run.err.find("PSNR y:");
  if (at == std::string::npos) {
    ADD_FAILURE() << "ffmpeg measured no PSNR: " << run.err;
    return 0;
  }
  const std::string value = run.err.substr(at + 7, run.err.find(' ', at + 7) - at - 7);
  return value == "inf" ? 99 : std::stod(value);
}

std::string FrameName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", number);
  return name;
}

// Frame numbers count from 0 but the files from 1: {0, 30} gives decoded-1 and decoded-2. ffmpeg
// writes in video order, so the numbers must ascend without repeats for the files to match them.
std::vector<fs::path> DecodeFrames(const TestFolder& folder, const std::string& video, const std::vector<int>& frames) {
  std::string select = "select=";
  for (std::size_t i = 0; i < frames.size(); ++i)
    select += (i > 0 ? "+" : "") + std::string("eq(n\\,") + std::to_string(frames[i]) + ")";
  // Turned into RGB as a player shows them, then written without the
  // video's colour tags: ffmpeg would store BT.709's transfer as a gAMA chunk,
  // and a PNG reader would correct the colours for it once more.
  select += ",format=rgb24,setparams=color_trc=unknown:color_primaries=unknown:colorspace=unknown";
  const std::string pattern = video + "-decoded-%d.png";
  // With -vsync 0 the chosen frames pass through as they are, with no copies filling the gaps
  // between them.
  ProgramRun run = RunProgramWithArguments(folder.path, "/usr/bin/ffmpeg",
                                           {"-v", "error", "-i", video, "-vf", select, "-vsync", "0", pattern});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<fs::path> files;
  for (std::size_t i = 1; i <= frames.size(); ++i)
    files.push_back(folder.path / (video + "-decoded-" + std::to_string(i) + ".png"));
  return files;
}
