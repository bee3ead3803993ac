// The help page's shared pieces: the frame, and the foot with the build stamp
// from the program file's time and the two icons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/program_exit.h"
#include "support/shared/help_page.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/temp_folder.h"
#include "tests/platform_draw/draw_fixture.h"

namespace fs = std::filesystem;

namespace {

void FillScreen(int colour) {
  SetFillStyle(colour);
  Bar(0, 0, kMaxX, kMaxY);
}

// The colours along a row or a column, one character a pixel: 'w' 255,
// 'k' 0, 'g' 253, '.' the colour 7 the screen was filled with.
std::string RowColours(int y, int x1, int x2) {
  std::string colours;
  for (int x = x1; x <= x2; ++x) colours += At(x, y) == 255 ? 'w' : At(x, y) == 0 ? 'k' : At(x, y) == 253 ? 'g' : '.';
  return colours;
}

std::string ColumnColours(int x, int y1, int y2) {
  std::string colours;
  for (int y = y1; y <= y2; ++y) colours += At(x, y) == 255 ? 'w' : At(x, y) == 0 ? 'k' : At(x, y) == 253 ? 'g' : '.';
  return colours;
}

// A current directory of the test's own, left again at the end.
struct InFolder {
  TempFolder folder;
  fs::path before = fs::current_path();
  InFolder() { fs::current_path(folder.path); }
  ~InFolder() { fs::current_path(before); }
};

// A file whose modification time is the given local time.
void MakeFileDated(const std::string& name, int year, int month, int day, int hour, int minute, int second) {
  std::ofstream(name) << "program";
  SetLocalModificationTime(name, year, month, day, hour, minute, second);
}

// An icon file: every pixel code the same.
void MakeIconFile(const std::string& name, char code) { std::ofstream(name, std::ios::binary) << std::string(2400, code); }

using HelpPageTest = DrawTest;

TEST_F(HelpPageTest, FrameIsABlackPageInsideAWhiteLineWithAThickFrameInColour253) {
  FillScreen(7);
  DrawHelpFrame();
  // Across the middle row: outside, the white line at 309, the black thick
  // frame 310..312, the thick frame 313..315, the black page, and the mirror.
  EXPECT_EQ(RowColours(384, 307, 318), "..wkkkgggkkk");
  EXPECT_EQ(RowColours(384, 704, 715), "kkkgggkkkw..");
  EXPECT_EQ(RowColours(384, 316, 706), std::string(391, 'k'));
  // Down the middle column, from above the page to below it.
  EXPECT_EQ(ColumnColours(511, 96, 107), "..wkkkgggkkk");
  EXPECT_EQ(ColumnColours(511, 660, 671), "kkkgggkkkw..");
  // Nothing outside x 309..713, y 98..669 changed.
  for (int y : {97, 670}) EXPECT_EQ(RowColours(y, 0, kMaxX), std::string(1024, '.')) << y;
  for (int x : {308, 714}) EXPECT_EQ(ColumnColours(x, 0, kMaxY), std::string(768, '.')) << x;
}

TEST_F(HelpPageTest, StampLineTellsTheProgramFilesTime) {
  struct Case {
    int year, month, day, hour, minute, second;
    std::string line;
  };
  const Case cases[] = {
      {1997, 5, 3, 14, 5, 6, "  Sobota - 3.5.1997  14:05:06"},
      {2026, 12, 7, 9, 0, 9, "  Pondelok - 7.12.2026  9:00:09"},
      {2000, 2, 29, 0, 59, 30, "  Utorok - 29.2.2000  0:59:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    InFolder here;
    MakeFileDated("TRAKPL.EXE", c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(BuildStampLine("TRAKPL.EXE"), c.line);
  }
}

TEST_F(HelpPageTest, StampOfAReadOnlyProgramFileIsFound) {
  InFolder here;
  MakeFileDated("TRAKO.EXE", 1997, 5, 3, 14, 5, 6);
  fs::permissions("TRAKO.EXE", fs::perms::owner_read);
  EXPECT_EQ(BuildStampLine("TRAKO.EXE"), "  Sobota - 3.5.1997  14:05:06");
}

TEST_F(HelpPageTest, MissingProgramFileIsFatal) {
  InFolder here;
  try {
    BuildStampLine("TRAKPL.EXE");
    ADD_FAILURE() << "no fatal stop";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
    EXPECT_EQ(exit.lines, (std::vector<std::string>{"", "FATAL ERROR: chyba pri TRAKPL.EXE  !!!", ""}));
  }
}

TEST_F(HelpPageTest, FootWritesTheStampAndDrawsBothIcons) {
  InFolder here;
  MakeIconFile("A.DAT", 2);  // every pixel colour 179
  MakeIconFile("B.DAT", 1);  // every pixel colour 255
  ClearDevice();
  SetColor(255);
  DrawHelpFoot("  Sobota - 3.5.1997  14:05:06", "A.DAT", "B.DAT");
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 341, 640, "Naposledy kompilovane:", 255))
      << DescribeTextAt(shot, 341, 640, "Naposledy kompilovane:", 255);
  EXPECT_TRUE(TextShownAt(shot, 341, 650, "  Sobota - 3.5.1997  14:05:06", 255))
      << DescribeTextAt(shot, 341, 650, "  Sobota - 3.5.1997  14:05:06", 255);
  // Icon A covers x 441..500, icon B x 521..580, both y 540..579.
  int goldA = 0, whiteB = 0;
  for (int y = 540; y <= 579; ++y)
    for (int x = 441; x <= 500; ++x) goldA += At(x, y) == 179;
  for (int y = 540; y <= 579; ++y)
    for (int x = 521; x <= 580; ++x) whiteB += At(x, y) == 255;
  EXPECT_EQ(goldA, 2400);
  EXPECT_EQ(whiteB, 2400);
  EXPECT_EQ(At(440, 560), 0);
  EXPECT_EQ(At(501, 560), 0);
  EXPECT_EQ(At(520, 560), 0);
  EXPECT_EQ(At(581, 560), 0);
  EXPECT_EQ(At(441, 539), 0);
  EXPECT_EQ(At(441, 580), 0);
}

}  // namespace
