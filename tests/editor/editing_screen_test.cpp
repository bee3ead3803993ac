// The editing screen after a new trip is started: the black frame, the
// palette column, the icons, the title line, the trip details, the status
// line with its clock, the colour box, the probe pixels; the palette and
// magnifier switches; the whole-screen redraw; and an idle editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "tests/editor/editor_scenario.h"

namespace fs = std::filesystem;

namespace {

// Pixels of the box that show the test picture.
int PicturePixels(const ScreenShot& shot, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += IsPictureColour(shot.At(x, y)) ? 1 : 0;
  return count;
}

int Area(int left, int top, int right, int bottom) { return (right - left + 1) * (bottom - top + 1); }

struct Box {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Pixels of the area that differ from the test picture, boxes left out.
int PictureMismatches(const ScreenShot& shot, Box area, const std::vector<Box>& leftOut) {
  int wrong = 0;
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      bool skipped = false;
      for (const Box& box : leftOut) skipped = skipped || box.Holds(x, y);
      if (!skipped && shot.At(x, y) != BandColour(x, y)) ++wrong;
    }
  return wrong;
}

// The pixels of a text written one row lower in the shadow colour and then
// covered by the text itself: where the lower copy shows, it must be in the
// shadow colour.
int VisibleShadowMismatches(const ScreenShot& shot, int x, int y, const std::string& text, int shadowColour) {
  auto lit = [&](int px, int py) {
    const int cell = (px - x) / 8;
    if (px < x || cell >= static_cast<int>(text.size()) || py < y || py >= y + 8) return false;
    return BitmapGlyphPixel(static_cast<uint8_t>(text[cell]), (px - x) % 8, py - y);
  };
  int wrong = 0;
  int shown = 0;
  for (int py = y + 1; py < y + 9; ++py)
    for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
      if (lit(px, py - 1) && !lit(px, py)) {
        ++shown;
        wrong += shot.At(px, py) != shadowColour;
      }
  return shown == 0 ? -1 : wrong;
}

const Box kMagnifier{21, 661, 100, 740};
const Box kCornerMask{863, 707, 1023, 767};

const char kDetailsLine1[] =
    "[K] pocet Kilometrov (Km): 0                       [D] Datum konania vyletu: Piatok - 17. 5.2024";

TEST(EditingScreen, NewTripShowsThePictureInItsFrameWithAllTheFurniture) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "shot editing.png");
  const ScreenShot& shot = run.Shot("editing.png");

  // The picture shows in the drawing area and nowhere on the frame; with the
  // palette layout the right side is the palette column.
  EXPECT_EQ(shot.At(400, 400), BandColour(400, 400));
  EXPECT_EQ(shot.At(880, 700), BandColour(880, 700));
  EXPECT_EQ(PicturePixels(shot, 0, 0, 10, 767), 0) << "left strip";
  EXPECT_EQ(PicturePixels(shot, 0, 0, 889, 65), 0) << "top strip";
  EXPECT_EQ(PicturePixels(shot, 101, 732, 889, 767), 0) << "bottom strip right of the magnifier";
  EXPECT_EQ(PictureMismatches(shot, {11, 66, 889, 731},
                              {{496, 368, 526, 398}, kMagnifier, {115, 715, 244, 754}, {780, 660, 870, 750},
                               {501, 100, 504, 100}, kCornerMask}),
            0)
      << "the drawing area is the picture but for the cursor, the magnifier, the icons, the colour box and the probe";
  EXPECT_EQ(PicturePixels(shot, 863, 707, 889, 731), 0) << "the corner mask";

  // 256 swatches in four columns of 64, each with its number in colour 1.
  for (int i = 0; i < 256; ++i) {
    const int x = 900 + 30 * (i / 64);
    const int y = 102 + 10 * (i % 64);
    EXPECT_EQ(shot.At(x + 28, y + 8), i) << "swatch " << i;
    EXPECT_EQ(shot.At(x + 29, y), 0) << "gap after swatch " << i;
    if (i != 1) {
      EXPECT_EQ(ReadTextAt(shot, x, y, static_cast<int>(std::to_string(i).size()), 1), std::to_string(i));
    }
  }
  EXPECT_EQ(shot.At(923, 74), 83) << "the corner pointer";

  EXPECT_EQ(IconMismatches(shot, folder.path / "TRAKO_A.DAT", 115, 715), 0);
  EXPECT_EQ(IconMismatches(shot, folder.path / "TRAKO_B.DAT", 185, 715), 0);

  EXPECT_EQ(ReadTextAt(shot, 383, 740, 32, 254), "TRAKO 0.1 beta testovacia verzia");
  EXPECT_EQ(VisibleShadowMismatches(shot, 383, 740, "TRAKO 0.1 beta testovacia verzia", 47), 0);
  EXPECT_TRUE(GlyphsShown(shot, 20, 745, "F1 - Help", 233));
  EXPECT_TRUE(GlyphsShown(shot, 21, 746, "F1 - Help", 233));

  EXPECT_EQ(ReadTextAt(shot, 10, 30, static_cast<int>(std::string(kDetailsLine1).size()), 55), kDetailsLine1);
  EXPECT_EQ(ReadTextAt(shot, 10, 40, 47, 55), "[P] Popis obsahu suboru (maximalne 20 znakov): ");
  EXPECT_EQ(ReadTextAt(shot, 10, 50, 39, 55), "[T] sprievodny Text (max. 200 znakov): ");

  EXPECT_EQ(shot.At(500, 100), BandColour(500, 100));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(shot.At(500 + k, 100), k) << "probe pixel " << k;

  struct Field {
    int x;
    std::string text;
    int colour;
  };
  const Field fields[] = {
      {10, "X:511", 255},     {60, "Y:383", 255},    {110, "Ccol:255", 255},         {190, "Tlac:0", 255},
      {250, "Speed:30", 255}, {325, "Draw:0", 255},  {380, "Saved:1", 255},          {440, "Farba:255", 255},
      {520, "T_Cislo:1", 255}, {630, "P_Cislo:0", 255}, {720, "File_Name:NONAME.TRP", 237}, {900, "9:05", 255},
  };
  for (const Field& field : fields)
    EXPECT_EQ(StatusField(shot, field.x, static_cast<int>(field.text.size()), field.colour), field.text);

  const std::string welcome = "Vytaj pri praci s Editorom Trakov.  (haha)";
  EXPECT_EQ(MessageShown(shot, welcome), welcome);
  EXPECT_EQ(shot.At(780, 660), 255) << "the colour box";
  EXPECT_EQ(shot.At(870, 750), 255);
  EXPECT_EQ(ReadTextAt(shot, 785, 680, 3, 0), "255");
}

TEST(EditingScreen, StatusLineRightAlignsTheCursorAndShowsTheClock) {
  struct Case {
    const char* clock;
    const char* time;
  };
  for (Case c : {Case{"2024-05-17 09:05:00", "9:05 "}, Case{"2024-05-17 14:30:00", "14:30"}}) {
    SCOPED_TRACE(c.clock);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, MoveBy(-600, 0) + MoveBy(0, -400) + "shot corner.png",
                               {{"TRAK_CLOCK", c.clock}});
    const ScreenShot& shot = run.Shot("corner.png");
    EXPECT_EQ(StatusField(shot, 10, 5), "X: 22");
    EXPECT_EQ(StatusField(shot, 60, 5), "Y: 50");
    EXPECT_EQ(StatusField(shot, 900, 5), c.time);
  }
}

// The counts the script's `frames` lines wrote, in order.
std::vector<int> FrameCounts(const EditorRun& run) {
  std::vector<int> counts;
  std::size_t at = 0;
  const std::string prefix = "headless: ";
  while ((at = run.run.err.find(prefix, at)) != std::string::npos) {
    at += prefix.size();
    std::size_t space = run.run.err.find(' ', at);
    if (run.run.err.compare(space, 14, " frames shown\n") == 0) counts.push_back(std::stoi(run.run.err.substr(at)));
  }
  return counts;
}

TEST(EditingScreen, IdleEditorShowsNoFramesAndItsClockStandsUntilTheStatusLineIsRebuilt) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder,
                             "wait 500\nframes\nshot before.png\nwait 30000\nframes\nshot idle.png\n" +
                                 MoveBy(20, 0) + "frames\nshot moved.png",
                             {{"TRAK_CLOCK", "2024-05-17 09:05:50"}});
  std::vector<int> counts = FrameCounts(run);
  ASSERT_EQ(counts.size(), 3u) << run.run.err;
  EXPECT_EQ(counts[1], counts[0]) << "thirty idle seconds show no frame";
  EXPECT_GT(counts[2], counts[1]) << "a move shows the cursor";
  EXPECT_EQ(run.Shot("idle.png").indices, run.Shot("before.png").indices) << "nothing was redrawn";
  EXPECT_EQ(StatusField(run.Shot("idle.png"), 900, 4), "9:05");
  EXPECT_EQ(StatusField(run.Shot("moved.png"), 900, 4), "9:06");
}

TEST(EditingScreen, RedrawLeavesTheMessageBarEmptyAndSavesTheBoxWithoutTheCursor) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key r\nwait 300\nshot redrawn.png\n" + MoveBy(80, 0) + "shot moved.png");
  const ScreenShot& redrawn = run.Shot("redrawn.png");
  EXPECT_EQ(ReadTextAt(redrawn, 0, 20, 60, 250), std::string(60, ' '));
  EXPECT_EQ(redrawn.At(511 + 13, 383), 250) << "the key's tail draws the cursor";
  // Where the cursor stood, the box put back holds the picture alone.
  const ScreenShot& moved = run.Shot("moved.png");
  int wrong = 0;
  for (int y = 383 - 15; y <= 383 + 15; ++y)
    for (int x = 511 - 15; x <= 511 + 15; ++x) wrong += moved.At(x, y) != BandColour(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(StatusField(moved, 10, 5), "X:591");
}

TEST(EditingScreen, TabSwitchesToTheLayoutWithoutThePaletteColumn) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key Tab\nwait 300\nshot plain.png\nkey Tab\nwait 300\nshot palette.png");
  const ScreenShot& plain = run.Shot("plain.png");
  EXPECT_EQ(IconMismatches(plain, folder.path / "TRAKO_A.DAT", 870, 715), 0);
  EXPECT_EQ(IconMismatches(plain, folder.path / "TRAKO_B.DAT", 940, 715), 0);
  EXPECT_EQ(PicturePixels(plain, 890, 101, 1007, 706), Area(890, 101, 1007, 706)) << "no palette column";
  EXPECT_EQ(PicturePixels(plain, 890, 66, 1007, 100), Area(890, 66, 1007, 100)) << "no corner square";
  EXPECT_EQ(PicturePixels(plain, 863, 707, 1023, 767), 0) << "the corner mask under the icons";
  EXPECT_EQ(PicturePixels(plain, 1008, 0, 1023, 767), 0) << "right strip";
  EXPECT_EQ(PictureMismatches(plain, {115, 715, 244, 731}, {}), 0) << "the icons left the bottom left";
  // The colour box moves to the top right corner.
  EXPECT_EQ(plain.At(923, 30), 255);
  EXPECT_EQ(plain.At(1023, 65), 255);
  EXPECT_EQ(ReadTextAt(plain, 928, 50, 3, 0), "255");
  EXPECT_EQ(PictureMismatches(plain, {780, 660, 862, 731}, {}), 0) << "no colour box at the bottom";

  const ScreenShot& palette = run.Shot("palette.png");
  EXPECT_EQ(IconMismatches(palette, folder.path / "TRAKO_A.DAT", 115, 715), 0);
  EXPECT_EQ(palette.At(900 + 28, 102 + 8), 0) << "swatch 0 is back";
  EXPECT_EQ(palette.At(990 + 28, 102 + 630 + 8), 255) << "swatch 255 is back";
}

TEST(EditingScreen, MagnifierShowsTheCursorTwiceAsLargeAndNothingWhenSwitchedOff) {
  EditorFolder folder;
  EditorRun on = RunEditing(folder, MoveBy(40, 0) + "shot on.png");
  const ScreenShot& shotOn = on.Shot("on.png");
  // The cursor at (551, 383) is the middle of the view: its ring's right
  // edge (564, 383) is the 2 x 2 block at (21 + 2 * 32, 661 + 2 * 19).
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(shotOn.At(85 + dx, 699 + dy), 250);
  EXPECT_EQ(shotOn.At(21, 661), BandColour(551 - 19, 383 - 19));

  EditorRun off = RunEditing(folder, "key u\nwait 300\n" + MoveBy(40, 0) + "shot off.png");
  const ScreenShot& shotOff = off.Shot("off.png");
  // The redraw left the picture there, and the black frame from y 732.
  EXPECT_EQ(PictureMismatches(shotOff, {21, 661, 100, 731}, {}), 0);
  EXPECT_EQ(PicturePixels(shotOff, 21, 732, 100, 740), 0);
}

}  // namespace
