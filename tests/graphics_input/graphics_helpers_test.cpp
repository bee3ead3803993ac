// The shared drawing helpers and the graphics set-up, checked on the screen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/draw.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "support/graphics/draw_helpers.h"
#include "support/graphics/graphics_setup.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/temp_folder.h"

namespace {

class GraphicsHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    SetTextStyle(Font::Default, kHorizontal, 1);
  }
  void TearDown() override { CloseScreen(); }

  static uint8_t At(int x, int y) { return ScreenPixels()[y * kScreenWidth + x]; }
  static void Fill(uint8_t colour) {
    for (int i = 0; i < kScreenBytes; ++i) ScreenPixels()[i] = colour;
  }
};

TEST_F(GraphicsHelpersTest, CentredFrameWithoutFillDrawsOnlyTheOutline) {
  Fill(7);
  CentredFrame(202, 98, 669, 255, 1, -1);
  EXPECT_EQ(At(309, 98), 255);
  EXPECT_EQ(At(713, 669), 255);
  EXPECT_EQ(At(309, 400), 255);
  EXPECT_EQ(At(511, 98), 255);
  EXPECT_EQ(At(511, 400), 7) << "inside stays as it was";
  EXPECT_EQ(At(308, 400), 7);
  EXPECT_EQ(At(714, 400), 7);
}

TEST_F(GraphicsHelpersTest, CentredFrameWithFillZeroFillsBlackThenFrames) {
  Fill(7);
  CentredFrame(202, 98, 669, 255, 1, 0);
  EXPECT_EQ(At(511, 400), 0);
  EXPECT_EQ(At(310, 99), 0);
  EXPECT_EQ(At(309, 98), 255);
  EXPECT_EQ(At(713, 669), 255);
  EXPECT_EQ(At(308, 400), 7);
  EXPECT_EQ(At(511, 670), 7);
}

TEST_F(GraphicsHelpersTest, HelpPageFramesCoverTheBlackPage) {
  // The help page: a filled outer frame and two thick frames inside it.
  Fill(7);
  CentredFrame(202, 98, kMaxY - 98, 255, 1, 0);
  CentredFrame(200, 100, kMaxY - 100, 0, 3, -1);
  CentredFrame(197, 103, kMaxY - 103, 253, 3, -1);
  EXPECT_EQ(At(309, 98), 255);
  EXPECT_EQ(At(713, 669), 255);
  EXPECT_EQ(At(310, 300), 0) << "the thick black frame lies on x 310..312";
  EXPECT_EQ(At(311, 300), 0);
  EXPECT_EQ(At(314, 300), 253) << "the thick inner frame lies on x 313..315";
  EXPECT_EQ(At(316, 300), 0);
  EXPECT_EQ(At(308, 300), 7);
}

TEST_F(GraphicsHelpersTest, TextOnBackgroundFillsOnePixelAround) {
  Fill(7);
  SetColor(55);
  TextOnBackground(10, 50, 1, "HELLO");
  // The box is (9, 49)-(51, 59): 5 characters of 8 pixels, plus one pixel all round.
  for (int x = 9; x <= 51; ++x) {
    EXPECT_NE(At(x, 49), 7) << x;
    EXPECT_NE(At(x, 59), 7) << x;
  }
  for (int y = 49; y <= 59; ++y) {
    EXPECT_EQ(At(9, y), 1) << y;
    EXPECT_EQ(At(51, y), 1) << y;
    EXPECT_EQ(At(8, y), 7) << y;
    EXPECT_EQ(At(52, y), 7) << y;
  }
  EXPECT_EQ(At(30, 48), 7);
  EXPECT_EQ(At(30, 60), 7);
  // The text over the box in the current colour.
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(TextShownAt(shot, 10, 50, "HELLO", 55)) << DescribeTextAt(shot, 10, 50, "HELLO", 55);
}

TEST_F(GraphicsHelpersTest, CentreTextPlacesTextInTheMiddle) {
  SetColor(9);
  CentreText(100, std::string(1, '\xDB'));  // a solid block: 8 pixels wide
  // (1023 - 8) div 2 = 507.
  EXPECT_EQ(At(506, 100), 0);
  EXPECT_EQ(At(507, 100), 9);
  EXPECT_EQ(At(514, 107), 9);
  EXPECT_EQ(At(515, 100), 0);
}

TEST_F(GraphicsHelpersTest, CentreTextOfEmptyTextDrawsNothing) {
  MarkScreenChanged();
  ClearScreenChanged();
  SetColor(9);
  CentreText(100, "");
  EXPECT_FALSE(ScreenChanged());
}

TEST_F(GraphicsHelpersTest, CentreTextWiderThanTheScreenStartsLeftOfIt) {
  // 140 characters are 1120 pixels: the text starts at (1023 - 1120) div 2 = -48,
  // so character 100 (counted from 0) stands at x 752.
  std::string text(140, ' ');
  text[100] = '\xDB';
  SetColor(9);
  CentreText(300, text);
  EXPECT_EQ(At(751, 300), 0);
  EXPECT_EQ(At(752, 300), 9);
  EXPECT_EQ(At(759, 307), 9);
  EXPECT_EQ(At(760, 300), 0);
}

TEST_F(GraphicsHelpersTest, FillBoxFillsInclusiveCornersAndSetsTheFill) {
  FillBox(10, 20, 12, 21, 44);
  EXPECT_EQ(At(10, 20), 44);
  EXPECT_EQ(At(12, 21), 44);
  EXPECT_EQ(At(13, 21), 0);
  EXPECT_EQ(At(12, 22), 0);
  Bar(100, 100, 100, 100);  // the fill colour stays as FillBox set it
  EXPECT_EQ(At(100, 100), 44);
}

// A palette file of these bytes in a folder of its own.
std::string WritePaletteFile(const TempFolder& folder, const std::string& bytes) {
  std::string path = (folder.path / "TEST.PAL").string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(GraphicsHelpersTest, PaletteFileIsReadIntoSixBitEntries) {
  std::string bytes(768, '\0');
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<char>(i % 64);
  bytes[3] = '\xFF';  // entry 1 red: only 6 bits reach the DAC
  bytes[767] = '\x40';
  TempFolder folder;
  LoadPalette(WritePaletteFile(folder, bytes));
  const uint8_t* entries = PaletteEntries();
  EXPECT_EQ(entries[0], 0);
  EXPECT_EQ(entries[1], 1);
  EXPECT_EQ(entries[3], 63);
  EXPECT_EQ(entries[100], 100 % 64);
  EXPECT_EQ(entries[767], 0);
}

TEST_F(GraphicsHelpersTest, ShortPaletteFileLoadsWhatItHolds) {
  TempFolder folder;
  LoadPalette(WritePaletteFile(folder, std::string(6, '\x21')));
  const uint8_t* entries = PaletteEntries();
  EXPECT_EQ(entries[0], 0x21);
  EXPECT_EQ(entries[5], 0x21);
}

TEST_F(GraphicsHelpersTest, ALaterShortOrMissingPaletteKeepsNothingOfAnEarlierOne) {
  const struct {
    const char* what;
    std::string bytes;  // empty: no file at all
  } cases[] = {{"six bytes", std::string(6, '\x21')}, {"no file", ""}};
  for (const auto& c : cases) {
    TempFolder folder;
    LoadPalette(WritePaletteFile(folder, std::string(768, '\x2A')));
    std::string path = c.bytes.empty() ? (folder.path / "MISSING.PAL").string() : WritePaletteFile(folder, c.bytes);
    LoadPalette(path);
    const uint8_t* entries = PaletteEntries();
    std::string expected = c.bytes + std::string(768 - c.bytes.size(), '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries), 768), expected) << c.what;
  }
}

TEST_F(GraphicsHelpersTest, APaletteThatIsNoFileLoadsBlackAtOnce) {
  TempFolder folder;
  LoadPalette(WritePaletteFile(folder, std::string(768, '\x2A')));
  const std::string fifo = (folder.path / "FIFO.PAL").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  LoadPalette(fifo);  // no one writes the FIFO: a read of it would wait for ever
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(PaletteEntries()), 768), std::string(768, '\0'));
}

TEST_F(GraphicsHelpersTest, AllFourStrokeFontsRegister) {
  // A failing font would end the program with exit code 1.
  EXPECT_NO_THROW(RegisterFonts());
}

}  // namespace
