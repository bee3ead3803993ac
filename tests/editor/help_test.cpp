// The help page (F1, H): every text at its place, the icons, the build
// stamp from the program file's own time, and the key that closes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/shot_box.h"

namespace fs = std::filesystem;

namespace {

struct Placed {
  int x;
  int y;
  const char* text;
};

// Everything the page writes, in colour 255; the centred titles stand where
// centring them on the 1024-pixel screen puts them.
const Placed kPageTexts[] = {
    {459, 120, "Editor Trakov"},
    {383, 130, "TRAKO 0.1 beta testovacia verzia"},
    {435, 190, "Pouzitie klavesnice"},
    {435, 200, "-------------------"},
    {341, 210, "F1,H - Help (tato obrazovka)"},
    {341, 220, "F2,S - Save, ulozit data do suboru"},
    {341, 230, "F3,L - Load, nacitat subor"},
    {341, 240, "F4,N - New, vynulovat hodnoty"},
    {341, 250, "F6 - QuickSave, ulozit bez reptania "},
    {341, 260, "F10, Alt-X, Ctrl-Q - ukoncit program"},
    {341, 280, "W - vlozenie poznamky na poziciu kurzora"},
    {341, 290, "K - zadanie poctu kilometrov"},
    {341, 300, "P - vlozenie popisu suboru, max 20 znakov"},
    {341, 310, "T - poznamka k vyletu, 200 znakov"},
    {341, 320, "D - zadanie datumu konania vyletu"},
    {341, 340, "R - Redraw, znovuvykreslenie obrazovky"},
    {341, 350, "Z - preview"},
    {341, 370, "SPACE - kreslenie on/off"},
    {341, 380, "TAB   - paleta on/off"},
    {341, 390, "ENTER - zvolenie farby pod kurzorom"},
    {341, 410, "ALT-0..9 - ulozenie farby do pozicie"},
    {341, 420, "0..9 - vyvolanie farby z pozicie"},
    {435, 440, "   Pouzitie mysi   "},
    {435, 450, "-------------------"},
    {341, 460, "LAVE TLACITKO - kreslenie on/off"},
    {341, 470, "PRAVE TLACITKO - znehybnenie mysi on/off"},
    {341, 480, "pohyb - pohyb kurzora"},
    {435, 510, "   Pecat kvality   "},
    {435, 520, "-------------------"},
    {341, 640, "Naposledy kompilovane:"},
    {341, 650, "  Sobota - 3.5.1997  14:05:06"},
};

bool SameBlock(const ScreenShot& shot, int x1, int y1, int x2, int y2, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (shot.At(x1 + x, y1 + y) != shot.At(x2 + x, y2 + y)) return false;
  return true;
}

TEST(Help, PageShowsEveryTextAtItsPlaceTheIconsAndTheBuildStamp) {
  for (const char* key : {"F1", "h"}) {
    SCOPED_TRACE(key);
    EditorFolder folder;
    SetLocalModificationTime(folder.path / "TRAKO.EXE", 1997, 5, 3, 14, 5, 6);
    EditorRun run = RunEditing(folder, std::string("key ") + key + "\nwait 100\nshot help.png\nkey Esc\nwait 300");
    const ScreenShot& shot = run.Shot("help.png");
    const std::string reading = "Precitaj si Help a stlac klavesu...";
    EXPECT_EQ(MessageShown(shot, reading), reading);
    for (const Placed& text : kPageTexts)
      EXPECT_TRUE(TextShownAt(shot, text.x, text.y, text.text, 255))
          << DescribeTextAt(shot, text.x, text.y, text.text, 255);
    // The empty lines of the keyboard section write nothing.
    for (int y : {270, 330, 360, 400}) EXPECT_EQ(CountOfColour(shot, 255, 316, y, 706, y + 7), 0) << "y " << y;
    // The page is black inside its frames, framed in white from x 309 to 713
    // and y 98 to 669, over the picture.
    EXPECT_EQ(shot.At(320, 110), 0);
    EXPECT_EQ(shot.At(309, 384), 255);
    EXPECT_EQ(shot.At(713, 384), 255);
    EXPECT_EQ(shot.At(511, 98), 255);
    EXPECT_EQ(shot.At(511, 669), 255);
    EXPECT_EQ(shot.At(300, 384), BandColour(300, 384));
    // The icons from the program's icon files, as the screen's foot shows
    // them (icon A at 115, icon B at 185, y 715).
    EXPECT_TRUE(SameBlock(shot, 441, 540, 115, 715, 60, 40)) << "icon A";
    EXPECT_TRUE(SameBlock(shot, 521, 540, 185, 715, 60, 40)) << "icon B";
    EXPECT_GT(CountOfColour(shot, 179, 441, 540, 500, 579) + CountOfColour(shot, 255, 441, 540, 500, 579), 0);
  }
}

TEST(Help, TheClosingKeyDoesNothingElseAndTheScreenIsRedrawn) {
  struct Case {
    const char* open;
    const char* close;
    const char* cursor;  // after the key: H also moves the cursor 20 up
  };
  const Case cases[] = {
      {"F1", "F1", "X:511 Y:383"},
      {"F1", "n", "X:511 Y:383"},
      {"h", "Space", "X:511 Y:363"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " closed by " + c.close);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, std::string("key ") + c.open + "\nwait 100\nkey " + c.close +
                                           "\nwait 300\nshot closed.png\nwait 300\nshot later.png");
    for (const char* name : {"closed.png", "later.png"}) {
      SCOPED_TRACE(name);
      const ScreenShot& shot = run.Shot(name);
      const std::string read = "Help docitany'...";
      EXPECT_EQ(MessageShown(shot, read), read);
      EXPECT_EQ(shot.At(320, 110), BandColour(320, 110)) << "the page is gone";
      EXPECT_EQ(shot.At(309, 384), BandColour(309, 384));
      EXPECT_EQ(StatusField(shot, 10, 5) + " " + StatusField(shot, 60, 5), c.cursor);
      EXPECT_EQ(StatusField(shot, 325, 6), "Draw:0");
    }
  }
}

TEST(Help, MissingProgramFileEndsTheEditor) {
  EditorFolder folder;
  // A picture program that also removes TRAKO.EXE once the editor has
  // started from it.
  const fs::path picture = folder.path / "TEST.EXE";
  std::string program = FileBytes(picture);
  const std::string removal = "rm -f TRAKO.EXE\n";
  const std::size_t secondLine = program.find('\n') + 1;
  program.insert(secondLine, removal);
  program.erase(4096, removal.size());  // the picture still starts at byte 4096
  std::ofstream(picture, std::ios::binary | std::ios::trunc) << program;
  EditorRun run = RunEditor(folder, NewTripOnTestPicture() + "key F1\nwait 300\n");
  EXPECT_EQ(run.run.exitCode, 255) << run.run.err;
  EXPECT_EQ(run.LastLines(3), (std::vector<std::string>{"", "FATAL ERROR: chyba pri TRAKO.EXE  !!!", ""}));
}

}  // namespace
