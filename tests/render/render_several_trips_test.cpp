// Several trips in one replay: each is drawn over the finished routes of the
// trips before it, which is checked against the trip replayed alone over a
// picture program that paints those finished routes; every output takes
// them, and trips over different pictures are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/render/gif_frames.h"
#include "tests/render/render_fixtures.h"
#include "tests/render/video_frames.h"

namespace fs = std::filesystem;

namespace {

// B.TRP alone in a folder of its own, over a picture program that paints
// the finished route of A.TRP (as trakrender draws it without the panel):
// what B must look like drawn over A.
struct SecondOverFirst {
  TestFolder folder;
  explicit SecondOverFirst(const TwoTrips& two) {
    const ProgramRun run = RunRender(two.folder, {"A.TRP", "a-finished.png"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    WritePictureProgram(folder.path, "AFIN.EXE", ReadPicture(two.folder.path / "a-finished.png").indices);
    WriteTrip(folder, "B.TRP", CrossingTrip(kSecondElements, "AFIN.EXE"));
  }
};

std::vector<std::string> With(std::vector<std::string> arguments, bool panel) {
  if (panel) arguments.push_back("--panel");
  return arguments;
}

// A frame folder of one frame an element and no hold: [n] is the screen
// after n elements.
std::vector<ScreenShot> FramesOf(const TestFolder& folder, std::vector<std::string> trips, const std::string& name,
                                 bool panel) {
  trips.insert(trips.end(), {name + "/", "--elements-per-frame", "1", "--hold", "0"});
  const ProgramRun run = RunRender(folder, With(trips, panel));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<ScreenShot> frames;
  for (int number = 1; fs::exists(folder.path / name / FrameName(number)); ++number)
    frames.push_back(ReadPicture(folder.path / name / FrameName(number)));
  return frames;
}

TEST(SeveralTrips, TheFinishedPictureIsTheLastTripDrawnOverTheRoutesBeforeIt) {
  for (const bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "with the panel" : "without the panel");
    TwoTrips two;
    const ProgramRun run = RunRender(two.folder, With({"A.TRP", "B.TRP", "ab.png"}, panel));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "trakrender: ab.png made from A.TRP, B.TRP (54 elements of 2 trips, 1024 x 768)\n");
    EXPECT_EQ(ErrorsBesideProgress(run), "");

    SecondOverFirst over(two);
    ASSERT_EQ(RunRender(over.folder, With({"B.TRP", "b.png"}, panel)).exitCode, 0);
    const ScreenShot both = ReadPicture(two.folder.path / "ab.png");
    EXPECT_TRUE(SameScreen(both, ReadPicture(over.folder.path / "b.png")));

    // Both routes show: B over the bare picture and A alone are other pictures.
    ASSERT_EQ(RunRender(two.folder, With({"B.TRP", "b-alone.png"}, panel)).exitCode, 0);
    ASSERT_EQ(RunRender(two.folder, With({"A.TRP", "a-alone.png"}, panel)).exitCode, 0);
    EXPECT_FALSE(SameScreen(both, ReadPicture(two.folder.path / "b-alone.png")));
    EXPECT_FALSE(SameScreen(both, ReadPicture(two.folder.path / "a-alone.png")));
  }
}

TEST(SeveralTrips, TheFramesRunFromOneTripIntoTheNextAndTheAnimationsTakeThem) {
  TwoTrips two;
  SecondOverFirst over(two);
  const std::vector<ScreenShot> frames = FramesOf(two.folder, {"A.TRP", "B.TRP"}, "ab", true);
  const std::vector<ScreenShot> first = FramesOf(two.folder, {"A.TRP"}, "a", true);
  const std::vector<ScreenShot> second = FramesOf(over.folder, {"B.TRP"}, "b", true);
  ASSERT_EQ(frames.size(), 1u + kFirstElements + kSecondElements);
  ASSERT_EQ(first.size(), 1u + kFirstElements);
  ASSERT_EQ(second.size(), 1u + kSecondElements);
  // Up to A's last element the frames are A's; then B's, over A's route,
  // with B's details and status line.
  for (int n = 0; n <= kFirstElements; ++n) EXPECT_TRUE(SameScreen(frames[n], first[n])) << "frame " << n;
  for (int n = 1; n <= kSecondElements; ++n)
    EXPECT_TRUE(SameScreen(frames[kFirstElements + n], second[n])) << "frame " << kFirstElements + n;
  EXPECT_EQ(StatusElement(frames[kFirstElements]), kFirstElements);
  EXPECT_EQ(StatusElement(frames[kFirstElements + 1]), 1);

  // The GIF shows the same frames.
  ASSERT_EQ(RunRender(two.folder, {"A.TRP", "B.TRP", "ab.gif", "--panel", "--elements-per-frame", "1"}).exitCode, 0);
  DecodedGif gif;
  std::string why;
  ASSERT_TRUE(DecodeGif((two.folder.path / "ab.gif").string(), &gif, &why)) << why;
  ASSERT_EQ(gif.frames.size(), frames.size());
  for (std::size_t n = 0; n < frames.size(); ++n)
    EXPECT_TRUE(SameScreen(gif.frames[n].picture, frames[n])) << "GIF frame " << n;

}

TEST(SeveralTrips, TheVideosHoldTheTripsOneAfterAnotherAndTheHold) {
  // Over the demo map, where a video's loss is what it is on real pictures
  // (the busy picture's stripes are more than yuv420p keeps). The two
  // zigzags side by side are more than blocks of 8 x 8 keep, so the
  // pictures are compared by their luma.
  TestFolder folder;
  WriteTrip(folder, "A.TRP", ZigzagTrip(kFirstElements, "KRAJINA.EXE"));
  WriteTrip(folder, "B.TRP", CrossingTrip(kSecondElements, "KRAJINA.EXE"));
  const std::vector<ScreenShot> frames = FramesOf(folder, {"A.TRP", "B.TRP"}, "ab", true);
  ASSERT_EQ(frames.size(), 1u + kFirstElements + kSecondElements);
  for (const std::string video : {"ab.mp4", "ab.webm"}) {
    SCOPED_TRACE(video);
    const ProgramRun run =
        RunRender(folder, {"A.TRP", "B.TRP", video, "--panel", "--elements-per-frame", "1", "--hold", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "trakrender: " + video +
                           " made from A.TRP, B.TRP (54 elements of 2 trips in 85 frames of 1024 x 768, 1 element a "
                           "frame, 30 frames a second, the last held 1.00 s)\n");
    EXPECT_EQ(Probe(folder, video)["nb_read_frames"], "85");
    // A frame in B's part, and the end of the hold: B over A's route.
    const std::vector<fs::path> decoded = DecodeFrames(folder, video, {42, 84});
    const fs::path middle = folder.path / "ab" / FrameName(43);
    const fs::path end = folder.path / "ab" / FrameName(55);
    EXPECT_GE(LumaPsnr(folder, decoded[0], middle), kLeastLumaPsnr);
    EXPECT_GE(LumaPsnr(folder, decoded[1], end), kLeastLumaPsnr);
    // The comparison sees B's route: the middle is not the end.
    EXPECT_LT(LumaPsnr(folder, decoded[0], end), kLeastLumaPsnr);
  }
}

TEST(SeveralTrips, TripsOverDifferentPicturesOrTooManyAreRefusedWithOneLine) {
  struct Case {
    std::vector<std::string> trips;
    std::string line;
  };
  std::vector<std::string> tooMany(101, "A.TRP");
  const Case cases[] = {
      {{"A.TRP", "B.TRP", "OTHER.TRP"},
       "trakrender: the trips are over different pictures: A.TRP over BUSY.EXE, OTHER.TRP over OTHER.EXE\n"},
      {{"A.TRP", "DAMAGED.TRP"}, "trakrender: the trip DAMAGED.TRP is damaged: it is too short to be a trip file\n"},
      {{"A.TRP", "NONE.TRP"}, "trakrender: cannot read the trip NONE.TRP: No such file or directory\n"},
      {tooMany, "trakrender: at most 100 trips make one replay, not 101\n"},
  };
  TwoTrips two;
  WritePictureProgram(two.folder.path, "OTHER.EXE", BusyPicture());
  WriteTrip(two.folder, "OTHER.TRP", CrossingTrip(kSecondElements, "OTHER.EXE"));
  {
    std::string bytes = FileBytes(two.folder.path / "A.TRP");
    bytes.resize(100);
    std::ofstream(two.folder.path / "DAMAGED.TRP", std::ios::binary) << bytes;
  }
  const std::vector<std::string> before = FolderNames(two.folder.path);
  for (const Case& c : cases) {
    for (const std::string output : {"out.png", "out.gif", "out/", "out.mp4", "out.html"}) {
      SCOPED_TRACE(c.line + output);
      std::vector<std::string> arguments = c.trips;
      arguments.push_back(output);
      const ProgramRun run = RunRender(two.folder, arguments);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
  EXPECT_EQ(FolderNames(two.folder.path), before);

  // One picture program under a second name (a link) is the same picture;
  // the same trip may come again; of more than four trips the line names
  // the first two and the last.
  fs::create_symlink("BUSY.EXE", two.folder.path / "LINKED.EXE");
  WriteTrip(two.folder, "LINKED.TRP", CrossingTrip(kSecondElements, "LINKED.EXE"));
  const ProgramRun linked = RunRender(two.folder, {"A.TRP", "B.TRP", "A.TRP", "B.TRP", "LINKED.TRP", "linked.png"});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  EXPECT_EQ(linked.out,
            "trakrender: linked.png made from A.TRP, B.TRP, ..., LINKED.TRP (132 elements of 5 trips, 1024 x 768)\n");
}

}  // namespace
