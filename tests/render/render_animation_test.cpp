// The replay as an animated GIF and as a folder of frames: every frame is the
// player's screen after as many elements, stored as only the rectangle that
// changed; frame times follow the frame rate and the last frame is held.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/gif_frames.h"
#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kElements = 20;

// A folder with the busy picture and the zigzag trip as its only trip.
struct ZigzagFolder {
  TestFolder folder;
  ZigzagFolder() {
    fs::remove(folder.path / "VYLET.TRP");
    WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
    WriteTrip(folder, "ZIGZAG.TRP", ZigzagTrip(kElements, "BUSY.EXE"));
  }
};

DecodedGif Decode(const fs::path& path, bool withPictures = true) {
  DecodedGif gif;
  std::string why;
  EXPECT_TRUE(DecodeGif(path.string(), &gif, &why, withPictures)) << why;
  return gif;
}

// The smallest rectangle around the pixels in which two pictures differ,
// as left, top, width, height; all 0 when they are equal.
std::array<int, 4> DifferenceBox(const ScreenShot& a, const ScreenShot& b) {
  int left = a.width, top = a.height, right = -1, bottom = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Each later frame stores just the rectangle around what changed (a frame
// that changes nothing, one pixel), and stays in place for the next.
void ExpectRectanglesOfTheChange(const DecodedGif& gif) {
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ((std::array<int, 4>{gif.frames[0].left, gif.frames[0].top, gif.frames[0].width, gif.frames[0].height}),
            (std::array<int, 4>{0, 0, gif.width, gif.height}));
  for (std::size_t j = 1; j < gif.frames.size(); ++j) {
    const GifFrame& frame = gif.frames[j];
    std::array<int, 4> change = DifferenceBox(gif.frames[j - 1].picture, frame.picture);
    if (change[2] == 0) change = {0, 0, 1, 1};
    EXPECT_EQ((std::array<int, 4>{frame.left, frame.top, frame.width, frame.height}), change) << "frame " << j;
  }
  for (const GifFrame& frame : gif.frames) EXPECT_EQ(frame.disposal, 1);  // left in place
}

TEST(RenderAnimation, WithThePanelEachFrameIsThePlayersScreenAfterItsElements) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  ProgramRun run = RunRender(folder, {"ZIGZAG.TRP", "zigzag.gif", "--panel", "--elements-per-frame", "3", "--fps",
                                      "25", "--hold", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "trakrender: zigzag.gif made from ZIGZAG.TRP (20 elements in 8 frames of 1024 x 768, 3 elements a "
            "frame, 25 frames a second, the last held 1.00 s)\n");
  const DecodedGif gif = Decode(folder.path / "zigzag.gif");
  // The picture before the first element, after elements 3, 6, .. 18, and
  // the finished pass after element 20.
  ASSERT_EQ(gif.frames.size(), 8u);
  EXPECT_TRUE(gif.loopsForever);
  EXPECT_FALSE(gif.localPalettes);

  // The player from the start of its playback to the start of its second pass.
  std::vector<ScreenShot> shots = PlayerScreens(folder, 0, 5 * kElements + 30);
  EXPECT_EQ(gif.palette, shots.back().palette);
  int at = -1;
  for (std::size_t j = 0; j < gif.frames.size(); ++j) {
    const int found = FindScreen(shots, gif.frames[j].picture, at + 1);
    ASSERT_GT(found, at) << "frame " << j << " is no later screen of the player";
    at = found;
    const bool last = j + 1 == gif.frames.size();
    EXPECT_EQ(StatusElement(shots[at]), last ? kElements : 3 * static_cast<int>(j)) << "frame " << j;
    if (last) {
      // The ring is gone: the next screen is the second pass's first element.
      const int next = NextChange(shots, at);
      ASSERT_GT(next, at);
      EXPECT_EQ(StatusElement(shots[next]), 1);
    }
  }
  ExpectRectanglesOfTheChange(gif);
  // 25 frames a second are 4 hundredths each; the last one a second more.
  for (std::size_t j = 0; j < gif.frames.size(); ++j)
    EXPECT_EQ(gif.frames[j].delayCentiseconds, j + 1 == gif.frames.size() ? 104 : 4) << "frame " << j;
}

TEST(RenderAnimation, WithoutThePanelEachFrameIsTheRouteAsThePlayerDrawsIt) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  ProgramRun run = RunRender(folder, {"ZIGZAG.TRP", "zigzag.gif", "--elements-per-frame", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DecodedGif gif = Decode(folder.path / "zigzag.gif");
  ASSERT_EQ(gif.frames.size(), 11u);

  // The first frame is the picture as its program paints it, its corner box
  // black as the player shows it.
  const std::vector<uint8_t> painted = PaintedPicture(folder, "BUSY.EXE");
  const ScreenShot& first = gif.frames[0].picture;
  int differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      differing += first.At(x, y) != (x >= 863 && y >= 707 ? 0 : painted[y * 1024 + x]) ? 1 : 0;
  EXPECT_EQ(differing, 0);

  // The player with its panel off (Tab as the playback starts) draws the
  // same route, element by element, beside its details and title.
  std::vector<ScreenShot> shots = PlayerScreens(folder, 0, 6 * kElements + 30, "key Tab\n");
  int at = -1;
  for (std::size_t j = 1; j < gif.frames.size(); ++j) {
    const int found = FindScreenOutside(shots, gif.frames[j].picture, kDetailsAndTitleRows, at + 1);
    ASSERT_GT(found, at) << "frame " << j << " is no later screen of the player";
    at = found;
  }
  ExpectRectanglesOfTheChange(gif);
}

TEST(RenderAnimation, FramesLastAsTheFrameRateSaysAndTheLastIsHeld) {
  struct Case {
    std::vector<std::string> options;
    int frames;
    int centisecondsAllBut;  // the time of every frame but the last, in sum
    int lastCentiseconds;
  };
  const Case cases[] = {
      // 30 a second: 3 or 4 hundredths, 177 frames in 5.9 s; 2 s held by default.
      {{}, 178, 590, 3 + 200},
      {{"--fps", "10", "--hold", "0"}, 178, 1770, 10},
      {{"--fps", "50", "--hold", "2.5", "--elements-per-frame", "10"}, 19, 36, 2 + 250},
  };
  TestFolder folder;
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"VYLET.TRP", "v.gif"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ProgramRun run = RunRender(folder, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DecodedGif gif = Decode(folder.path / "v.gif", false);
    ASSERT_EQ(static_cast<int>(gif.frames.size()), c.frames) << run.out;
    int sum = 0;
    for (int j = 0; j + 1 < c.frames; ++j) {
      sum += gif.frames[j].delayCentiseconds;
      EXPECT_GE(gif.frames[j].delayCentiseconds, 2);
    }
    EXPECT_EQ(sum, c.centisecondsAllBut) << run.out;
    EXPECT_EQ(gif.frames.back().delayCentiseconds, c.lastCentiseconds) << run.out;
  }
}

TEST(RenderAnimation, ALongTripIsReplayedWithinTwentySeconds) {
  TestFolder folder;
  fs::remove(folder.path / "VYLET.TRP");
  WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
  TripDocument trip = ZigzagTrip(60, "BUSY.EXE");
  // 3000 elements: the zigzag of 60 strokes again and again.
  trip.segmentCount = 3000;
  for (int k = 62; k <= 3000; ++k) trip.track[k] = trip.track[2 + (k - 2) % 60];
  WriteTrip(folder, "LONG.TRP", trip);
  ProgramRun run = RunRender(folder, {"LONG.TRP", "long.gif", "--hold", "0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DecodedGif gif = Decode(folder.path / "long.gif", false);
  int centiseconds = 0;
  for (const GifFrame& frame : gif.frames) centiseconds += frame.delayCentiseconds;
  EXPECT_LE(centiseconds, 2000);
  EXPECT_GE(centiseconds, 1000) << "cut shorter than it needs to be";
}

TEST(RenderAnimation, AFrameFolderHoldsTheAnimationsFramesAndTheHold) {
  ZigzagFolder zigzag;
  const TestFolder& folder = zigzag.folder;
  const std::vector<std::string> options = {"--panel", "--elements-per-frame", "4", "--fps", "10", "--hold", "0.5"};
  std::vector<std::string> gifArguments = {"ZIGZAG.TRP", "zigzag.gif"};
  gifArguments.insert(gifArguments.end(), options.begin(), options.end());
  std::vector<std::string> folderArguments = {"ZIGZAG.TRP", "frames/"};
  folderArguments.insert(folderArguments.end(), options.begin(), options.end());
  ASSERT_EQ(RunRender(folder, gifArguments).exitCode, 0);
  ProgramRun run = RunRender(folder, folderArguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DecodedGif gif = Decode(folder.path / "zigzag.gif");
  ASSERT_EQ(gif.frames.size(), 6u);

  // Six frames, then five copies of the last for half a second at 10 a second.
  std::vector<std::string> expected;
  for (int n = 1; n <= 11; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", n);
    expected.push_back(name);
  }
  ASSERT_EQ(FolderNames(folder.path / "frames"), expected);
  for (int n = 1; n <= 11; ++n) {
    const ScreenShot frame = ReadPicture(folder.path / "frames" / expected[n - 1]);
    EXPECT_TRUE(SameScreen(frame, gif.frames[std::min(n, 6) - 1].picture)) << expected[n - 1];
  }
  // Each one whole and right as pngcheck reads PNG files: chunks, CRCs,
  // the compressed pixels.
  std::vector<std::string> paths;
  for (const std::string& name : expected) paths.push_back("frames/" + name);
  ProgramRun check = RunProgramWithArguments(folder.path, "/usr/bin/pngcheck", paths);
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST(RenderAnimation, AFrameFolderHoldsEveryFrameOfAStop) {
  // A ride that stops after element 5 for 80 elements (zero-length ones, as
  // a paced ride has them), with a note appearing in the middle of the stop,
  // and stops again at its end: each frame of a stop is the one before it.
  TestFolder folder;
  WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
  TripDocument trip = ZigzagTrip(100, "BUSY.EXE");
  auto stop = [&trip](int first, int last) {
    const TrackSegment at = trip.track[first - 1];
    for (int k = first; k <= last; ++k)
      trip.track[k] = TrackSegment{at.xTo, at.xTo, at.yTo, at.yTo, at.colour};
  };
  stop(6, 85);
  stop(96, 100);
  WriteTrip(folder, "STOP.TRP", trip);
  const std::vector<std::string> options = {"--elements-per-frame", "1", "--fps", "10", "--hold", "0.3"};
  std::vector<std::string> gifArguments = {"STOP.TRP", "stop.gif"};
  gifArguments.insert(gifArguments.end(), options.begin(), options.end());
  std::vector<std::string> folderArguments = {"STOP.TRP", "frames/"};
  folderArguments.insert(folderArguments.end(), options.begin(), options.end());
  ASSERT_EQ(RunRender(folder, gifArguments).exitCode, 0);
  ProgramRun run = RunRender(folder, folderArguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "trakrender: frames/ made from STOP.TRP (100 elements in 104 frames of 1024 x 768, 1 element a frame, "
            "10 frames a second, the last held 0.30 s)\n");
  const DecodedGif gif = Decode(folder.path / "stop.gif");
  ASSERT_EQ(gif.frames.size(), 101u);
  // The note of element 50 comes in the middle of the stop.
  EXPECT_FALSE(SameScreen(gif.frames[49].picture, gif.frames[50].picture));
  EXPECT_TRUE(SameScreen(gif.frames[7].picture, gif.frames[49].picture));

  // 101 frames and three copies of the last, each the GIF's picture.
  const std::vector<std::string> names = FolderNames(folder.path / "frames");
  ASSERT_EQ(names.size(), 104u);
  for (int n = 1; n <= 104; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", n);
    ASSERT_EQ(names[n - 1], name);
    EXPECT_TRUE(SameScreen(ReadPicture(folder.path / "frames" / name), gif.frames[std::min(n, 101) - 1].picture))
        << name;
  }
}

TEST(RenderAnimation, HalfSizeEndsOnTheHalfSizePicture) {
  TestFolder folder;
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "half.gif", "--panel", "--scale", "2"}).exitCode, 0);
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "half.png", "--panel", "--scale", "2"}).exitCode, 0);
  const DecodedGif gif = Decode(folder.path / "half.gif");
  EXPECT_EQ(gif.width, 512);
  EXPECT_EQ(gif.height, 384);
  ASSERT_EQ(gif.frames.size(), 178u);
  EXPECT_TRUE(SameScreen(gif.frames.back().picture, ReadPicture(folder.path / "half.png")));
  ExpectRectanglesOfTheChange(gif);
}

}  // namespace
