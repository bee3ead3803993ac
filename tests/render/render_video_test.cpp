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
#include "tests/render/video_frames.h"

namespace fs = std::filesystem;

namespace {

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
      const fs::path frame = folder.path / c.framesFolder / FrameName(frames[i] + 1);
      const Colours expected = ReadColours(frame);
      const Colours shown = ReadColours(decoded[i]);
      EXPECT_LE(WorstBlockDifference(shown, expected), kMostBlockDifference) << "frame " << frames[i];
      // At least 35 dB on luma, and on the colours of 8 x 8 block means.
      EXPECT_GE(LumaPsnr(folder, decoded[i], frame), kLeastLumaPsnr) << "frame " << frames[i];
      EXPECT_GE(BlockMeansPsnr(shown, expected), kLeastLumaPsnr) << "frame " << frames[i];
    }
    // The comparison sees the route: the end is not the bare picture.
    const fs::path bare = folder.path / c.framesFolder / FrameName(1);
    EXPECT_GT(WorstBlockDifference(ReadColours(decoded.back()), ReadColours(bare)), kMostBlockDifference);
    EXPECT_LT(LumaPsnr(folder, decoded.back(), bare), kLeastLumaPsnr);
  }
}

}  // namespace
