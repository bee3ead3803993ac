// The replay as a video: read back by FFmpeg's own tools as a browser or a
// phone would see it (ffprobe for the stream, ffmpeg for the pictures), with
// the frames of the animation and its hold at the frame rate.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "tests/render/gif_frames.h"
#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;

namespace {

// What ffprobe says of the first video stream and of the file, by name
// ("codec_name" -> "h264", "duration" -> "7.933333").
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

// The boxes at the top of an MP4 file, in their order ("ftyp", "moov", ...).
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
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

struct Colours {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
};

// Any PNG (paletted or not) read back as colours.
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

// A video is lossy and keeps colour at half the resolution, so thin lines
// come out blurred: two pictures are compared by the average colour of
// each 8 x 8 block. The most any block's average is off in any channel
// (0 to 255); 255 when the sizes differ.
double WorstBlockDifference(const Colours& a, const Colours& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 255;
  double worst = 0;
  for (int top = 0; top + 8 <= a.height; top += 8)
    for (int left = 0; left + 8 <= a.width; left += 8)
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int y = top; y < top + 8; ++y)
          for (int x = left; x < left + 8; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3 + channel;
            sum += a.rgb[at] - b.rgb[at];
          }
        worst = std::max(worst, std::abs(sum) / 64.0);
      }
  return worst;
}

// Far more than the video's loss (some 12 on the sample trip), far less
// than a route element missing from a block or a frame from elsewhere.
constexpr double kMostBlockDifference = 24;

// trakrender's file of frame number n (1 on) in a frame folder.
std::string FrameName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", number);
  return name;
}

// Frames of the video (0 on) decoded by ffmpeg into PNG files, in order.
std::vector<fs::path> DecodeFrames(const TestFolder& folder, const std::string& video, const std::vector<int>& frames) {
  std::string select = "select=";
  for (std::size_t i = 0; i < frames.size(); ++i)
    select += (i > 0 ? "+" : "") + std::string("eq(n\\,") + std::to_string(frames[i]) + ")";
  const std::string pattern = video + "-decoded-%d.png";
  ProgramRun run = RunProgramWithArguments(folder.path, "/usr/bin/ffmpeg",
                                           {"-v", "error", "-i", video, "-vf", select, "-vsync", "0", pattern});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<fs::path> files;
  for (std::size_t i = 1; i <= frames.size(); ++i)
    files.push_back(folder.path / (video + "-decoded-" + std::to_string(i) + ".png"));
  return files;
}

TEST(RenderVideo, IsTheAnimationsFramesAndItsHoldAsBrowsersPlayIt) {
  struct Case {
    std::string output;
    std::vector<std::string> options;
    std::string summary;
    std::map<std::string, std::string> stream;  // what ffprobe must say
    int frames;
    int holdFrames;
    int framesPerSecond;
    std::string framesFolder;  // trakrender's frames with the same options
  };
  const Case cases[] = {
      {"vylet.mp4",
       {},
       "trakrender: vylet.mp4 made from VYLET.TRP (177 elements in 238 frames of 1024 x 768, 1 element a frame, "
       "30 frames a second, the last held 2.00 s)\n",
       {{"codec_name", "h264"}, {"profile", "High"}, {"pix_fmt", "yuv420p"}, {"width", "1024"}, {"height", "768"},
        {"r_frame_rate", "30/1"}, {"color_space", "bt709"}},
       238, 60, 30, "frames/"},
      {"vylet.webm",
       {},
       "trakrender: vylet.webm made from VYLET.TRP (177 elements in 238 frames of 1024 x 768, 1 element a frame, "
       "30 frames a second, the last held 2.00 s)\n",
       {{"codec_name", "vp9"}, {"profile", "Profile 0"}, {"pix_fmt", "yuv420p"}, {"width", "1024"}, {"height", "768"},
        {"r_frame_rate", "30/1"}, {"color_space", "bt709"}},
       238, 60, 30, "frames/"},
      // Half the size at 25 frames a second, held for one.
      {"half.mp4",
       {"--scale", "2", "--fps", "25", "--hold", "1"},
       "trakrender: half.mp4 made from VYLET.TRP (177 elements in 203 frames of 512 x 384, 1 element a frame, "
       "25 frames a second, the last held 1.00 s)\n",
       {{"codec_name", "h264"}, {"profile", "High"}, {"pix_fmt", "yuv420p"}, {"width", "512"}, {"height", "384"},
        {"r_frame_rate", "25/1"}},
       203, 25, 25, "half/"},
  };
  TestFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> arguments = {"VYLET.TRP", c.output};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ProgramRun run = RunRender(folder, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.summary);
    EXPECT_EQ(ErrorsBesideProgress(run), "");

    // The animation's frames, then the copies of its last for the hold.
    std::vector<std::string> gifArguments = {"VYLET.TRP", "same.gif"};
    gifArguments.insert(gifArguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunRender(folder, gifArguments).exitCode, 0);
    DecodedGif gif;
    std::string why;
    ASSERT_TRUE(DecodeGif((folder.path / "same.gif").string(), &gif, &why, false)) << why;
    EXPECT_EQ(gif.frames.size(), 178u);
    EXPECT_EQ(static_cast<int>(gif.frames.size()) + c.holdFrames, c.frames);

    std::map<std::string, std::string> probed = Probe(folder, c.output);
    for (const auto& [name, value] : c.stream) EXPECT_EQ(probed[name], value) << name;
    EXPECT_EQ(probed["nb_read_frames"], std::to_string(c.frames));
    // As long as its frames at the frame rate, within one frame.
    EXPECT_NEAR(std::stod(probed["duration"]), static_cast<double>(c.frames) / c.framesPerSecond,
                1.0 / c.framesPerSecond)
        << probed["duration"];
    if (c.stream.at("codec_name") == "h264") {
      // Level 4.1 at most: what every browser and phone of the last decade takes.
      EXPECT_LE(std::stoi(probed["level"]), 41);
      // The index (moov) before the pictures (mdat): it plays while it loads.
      const std::vector<std::string> boxes = TopBoxes(folder.path / c.output);
      const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
      const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.front(), "ftyp");
      EXPECT_TRUE(moov != boxes.end() && mdat != boxes.end() && moov < mdat) << ::testing::PrintToString(boxes);
    }

    // Pictures of the video next to trakrender's own frames: the bare
    // picture, one midway, the finished route, and the end of the hold.
    if (!fs::exists(folder.path / c.framesFolder)) {
      std::vector<std::string> folderArguments = {"VYLET.TRP", c.framesFolder};
      folderArguments.insert(folderArguments.end(), c.options.begin(), c.options.end());
      ASSERT_EQ(RunRender(folder, folderArguments).exitCode, 0);
    }
    const std::vector<int> frames = {0, 90, 177, c.frames - 1};
    const std::vector<fs::path> decoded = DecodeFrames(folder, c.output, frames);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Colours expected = ReadColours(folder.path / c.framesFolder / FrameName(frames[i] + 1));
      EXPECT_LE(WorstBlockDifference(ReadColours(decoded[i]), expected), kMostBlockDifference)
          << "frame " << frames[i];
    }
    // The comparison sees the route: the end is not the bare picture.
    EXPECT_GT(WorstBlockDifference(ReadColours(decoded.back()),
                                   ReadColours(folder.path / c.framesFolder / FrameName(1))),
              kMostBlockDifference);
  }
}

}  // namespace
