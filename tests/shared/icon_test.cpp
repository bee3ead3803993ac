// The icons: 2400 bytes read afresh, 60 columns of 40 pixel codes each,
// code 0 black, code 2 colour 179, every other code colour 255; every pixel
// drawn. A missing, short or unreadable file stops the program, at once.
#include "support/shared/icon.h"

#include <sys/stat.h>

#include <string>

#include "platform/program_exit.h"
#include "tests/shared/screen_fixture.h"

namespace {

using Icon = OnScreenTest;

// The icon's pixels at (x, y) as the user sees them: column c, row r is
// expected(c, r); the ring of pixels around the 60 x 40 box stays as filled.
template <typename Expected>
void ExpectIcon(int x, int y, Expected expected) {
  for (int c = 0; c < 60; ++c)
    for (int r = 0; r < 40; ++r) ASSERT_EQ(At(x + c, y + r), expected(c, r)) << "column " << c << " row " << r;
  for (int c = -1; c <= 60; ++c) {
    EXPECT_EQ(At(x + c, y - 1), kBackdrop) << c;
    EXPECT_EQ(At(x + c, y + 40), kBackdrop) << c;
  }
  for (int r = -1; r <= 40; ++r) {
    EXPECT_EQ(At(x - 1, y + r), kBackdrop) << r;
    EXPECT_EQ(At(x + 60, y + r), kBackdrop) << r;
  }
}

TEST_F(Icon, FirstFortyBytesAreTheLeftColumn) {
  WriteBytes("ICON.DAT", std::string(40, '\x02') + std::string(2360, '\0'));
  DrawIcon("ICON.DAT", 10, 680);
  ExpectIcon(10, 680, [](int c, int) { return c == 0 ? 179 : 0; });
}

TEST_F(Icon, CodesTwoAndZeroHaveTheirColoursAndEveryOtherCodeIsWhite) {
  // Byte 40 x column + row is the pixel in that column and row.
  struct Code {
    int column, row;
    char code;
    int colour;
  };
  const Code codes[] = {
      {5, 7, '\x02', 179}, {7, 5, '\x01', 255}, {59, 39, '\x03', 255},
      {30, 0, '\xFF', 255}, {0, 39, '\x80', 255}, {59, 0, '\x02', 179},
  };
  std::string bytes(2400, '\0');
  for (const Code& code : codes) bytes[40 * code.column + code.row] = code.code;
  WriteBytes("ICON.DAT", bytes);
  DrawIcon("ICON.DAT", 940, 680);
  ExpectIcon(940, 680, [&](int c, int r) {
    for (const Code& code : codes)
      if (code.column == c && code.row == r) return code.colour;
    return 0;
  });
}

TEST_F(Icon, BytesAfterTheFirst2400AreIgnored) {
  WriteBytes("ICON.DAT", std::string(40, '\x02') + std::string(2360, '\0') + std::string(100, '\x02'));
  DrawIcon("ICON.DAT", 441, 540);
  ExpectIcon(441, 540, [](int c, int) { return c == 0 ? 179 : 0; });
}

TEST_F(Icon, AFileThatCannotGiveTheIconStopsTheProgramWithExitCode255) {
  struct Case {
    const char* name;
    void (*make)();
  };
  const Case cases[] = {
      {"missing", [] {}},
      {"one byte short", [] { WriteBytes("TRAKPL_B.DAT", std::string(2399, '\x02')); }},
      {"empty", [] { WriteBytes("TRAKPL_B.DAT", ""); }},
      {"a folder", [] { mkdir("TRAKPL_B.DAT", 0755); }},
      {"a FIFO, which no one writes", [] { mkfifo("TRAKPL_B.DAT", 0600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    try {
      DrawIcon("TRAKPL_B.DAT", 940, 680);
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 255);
      EXPECT_EQ(exit.lines, std::vector<std::string>{"TRAKPL_B.DAT - nenesiel som!"});
    }
    EXPECT_EQ(At(940, 680), kBackdrop) << "nothing drawn";
    std::filesystem::remove("TRAKPL_B.DAT");
  }
}

}  // namespace
