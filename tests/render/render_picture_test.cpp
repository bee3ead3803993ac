// The finished pass as one picture: with the panel, the player's own screen
// at the end of its first pass, pixel for pixel; without, the route and the
// notes over the picture, as the player shows them with its panel off.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/screen_text.h"
#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSampleElements = 177;  // VYLET.TRP, the program folder's sample trip
// The player's pace at speed 1: one element a frame (60 a second) with the
// panel on; with it off, a 60 ms wait and then the frame.
int PassMilliseconds(int elements, bool panel) { return panel ? elements * 1000 / 60 : elements * 60; }

bool ShowsPassMessage(const ScreenShot& shot) {
  return TextShownAt(shot, 5, 20, "--- Preview...       ESC-prerusenie, H/F1-Help ", 250);
}

TEST(RenderPicture, WithThePanelIsThePlayersScreenAtTheEndOfItsFirstPass) {
  TestFolder folder;
  ProgramRun run = RunRender(folder, {"VYLET.TRP", "vylet.png", "--panel"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ErrorsBesideProgress(run), "");
  EXPECT_EQ(run.out, "trakrender: vylet.png made from VYLET.TRP (177 elements, 1024 x 768)\n");
  const ScreenShot picture = ReadPicture(folder.path / "vylet.png");

  // Shots at every poll from a few elements before the end of the pass.
  std::vector<ScreenShot> shots = PlayerScreens(folder, PassMilliseconds(kSampleElements, true) - 120, 50);
  const int at = FindScreen(shots, picture);
  ASSERT_GE(at, 0) << "no screen of the player is the picture";
  // The end of the pass: the last element on the status line, its ring gone,
  // and what follows is the next pass's first element.
  EXPECT_EQ(StatusElement(picture), kSampleElements);
  EXPECT_TRUE(ShowsPassMessage(picture));
  ASSERT_GT(at, 0);
  EXPECT_EQ(StatusElement(shots[at - 1]), kSampleElements);
  EXPECT_FALSE(SameScreen(shots[at - 1], picture)) << "the ring of the last element is still there";
  const int next = NextChange(shots, at);
  ASSERT_GT(next, at);
  EXPECT_EQ(StatusElement(shots[next]), 1);
}

TEST(RenderPicture, WithoutThePanelIsTheRouteAndNotesOverThePictureAlone) {
  TestFolder folder;
  ProgramRun run = RunRender(folder, {"VYLET.TRP", "vylet.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ScreenShot picture = ReadPicture(folder.path / "vylet.png");

  // Tab, as the playback starts, turns the player's panel off.
  std::vector<ScreenShot> shots =
      PlayerScreens(folder, PassMilliseconds(kSampleElements, false) - 250, 50, "key Tab\n");
  const int at = FindScreenOutside(shots, picture, kDetailsAndTitleRows);
  ASSERT_GE(at, 0) << "no screen of the player shows this route";
  // The end of the first pass: the next change is the message of the second.
  EXPECT_FALSE(ShowsPassMessage(shots[at]));
  const int next = NextChange(shots, at);
  ASSERT_GT(next, at);
  EXPECT_TRUE(ShowsPassMessage(shots[next]));

  // Where the player writes the details and its title, the picture shows
  // what the picture program paints (the route passes elsewhere), and the
  // corner box is black as in the player.
  EXPECT_TRUE(TextShownAt(shots[at], 10, 30, "Popis: Okolo jazera", 55));
  const std::vector<uint8_t> painted = PaintedPicture(folder, "KRAJINA.EXE");
  ASSERT_EQ(painted.size(), picture.indices.size());
  int differing = 0;
  for (const RowBand& band : kDetailsAndTitleRows)
    for (int y = band.first; y <= band.last; ++y)
      for (int x = 0; x < 1024; ++x)
        if (!(x >= 863 && y >= 707) && picture.At(x, y) != painted[y * 1024 + x]) ++differing;
  EXPECT_EQ(differing, 0);
  for (int y = 707; y < 768; ++y)
    for (int x = 863; x < 1024; ++x) ASSERT_EQ(picture.At(x, y), 0) << x << ", " << y;
}

// A flat picture halved keeps its colour; a block of two colours becomes the
// palette colour nearest to their average.
TEST(RenderPicture, HalfSizeKeepsFlatColoursAndAveragesMixedBlocks) {
  TestFolder folder;
  fs::remove(folder.path / "VYLET.TRP");
  // Bands of checkerboards of two colours each, and a flat band.
  const int pairs[][2] = {{0, 255}, {1, 250}, {55, 224}, {120, 121}, {7, 7}};
  std::vector<uint8_t> pixels(1024 * 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) pixels[y * 1024 + x] = static_cast<uint8_t>(pairs[y / 154][(x + y) % 2]);
  WritePictureProgram(folder.path, "CHECKS.EXE", pixels);
  TripDocument trip;
  trip.backgroundName = "CHECKS.EXE";
  WriteTrip(folder, "CHECKS.TRP", trip);

  ProgramRun run = RunRender(folder, {"CHECKS.TRP", "half.png", "--scale", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ScreenShot half = ReadPicture(folder.path / "half.png");
  ASSERT_EQ(half.width, 512);
  ASSERT_EQ(half.height, 384);
  auto channel = [&](int index, int c) { return half.palette[3 * index + c]; };
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 512; ++x) {
      // The origin element's dot and the black corner box are not the picture.
      if ((x < 2 && y < 2) || (2 * x >= 862 && 2 * y >= 706)) continue;
      const int* pair = pairs[2 * y / 154];
      if (2 * y / 154 != (2 * y + 1) / 154) continue;  // a block across two bands
      const int shown = half.At(x, y);
      if (pair[0] == pair[1]) {
        ASSERT_EQ(shown, pair[0]) << x << ", " << y;
        continue;
      }
      // No palette colour is nearer to the average than the one shown.
      auto distance = [&](int index) {
        long sum = 0;
        for (int c = 0; c < 3; ++c) {
          const long twice = 2L * channel(index, c) - channel(pair[0], c) - channel(pair[1], c);
          sum += twice * twice;
        }
        return sum;
      };
      for (int other = 0; other < 256; ++other)
        ASSERT_LE(distance(shown), distance(other)) << x << ", " << y << ": " << shown << " vs " << other;
    }
  }
}

// The sample trip halved: every 2 x 2 block of the full picture that is of
// one colour is that colour in the half picture.
TEST(RenderPicture, HalfSizeOfTheSampleKeepsEveryBlockOfOneColour) {
  TestFolder folder;
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "full.png", "--panel"}).exitCode, 0);
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "half.png", "--panel", "--scale=2"}).exitCode, 0);
  const ScreenShot full = ReadPicture(folder.path / "full.png");
  const ScreenShot half = ReadPicture(folder.path / "half.png");
  ASSERT_EQ(half.width, 512);
  EXPECT_EQ(half.palette, full.palette);
  int uniform = 0, kept = 0;
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 512; ++x) {
      const int a = full.At(2 * x, 2 * y);
      if (full.At(2 * x + 1, 2 * y) != a || full.At(2 * x, 2 * y + 1) != a || full.At(2 * x + 1, 2 * y + 1) != a)
        continue;
      ++uniform;
      kept += half.At(x, y) == a ? 1 : 0;
    }
  }
  EXPECT_GT(uniform, 10000);
  EXPECT_EQ(kept, uniform);
}

}  // namespace
