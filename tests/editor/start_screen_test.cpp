// The editor's start screen: titles, icons and prompt; Esc; the picture list
// with its keys and messages; L without trip files; the picture check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/shot_box.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole editor on a scripted set of keys and judges it from outside, by its exit code,
// its last output lines and the screen shots the script asks for. Each run gets a fresh
// EditorFolder, whose pictures a test may remove or replace before RunEditor starts. A shot holds
// the screen at its place in the script, so the keys and waits before it decide what it shows.
// ListedNames and HighlightedRow turn a shot of the picture list back into names and a row number,
// which the list tests compare with the keys sent.
const char kPrompt[] =
    "--- Ak chces zacat s novym suborom, stlac N. Ak chces loadnut sejvnuty subor, stlac L.     [N - novy,  L - "
    "load]";

// The message stands between two empty lines, so callers compare it with exactly the last three
// lines of output.
std::vector<std::string> FatalLines(const std::string& message) {
  return {"", "FATAL ERROR: " + message + "  !!!", ""};
}

TEST(StartScreen, ShowsTheTitlesTheIconsAndThePrompt) {
  EditorFolder folder;
  EditorRun run = RunEditor(folder, "wait 100\nshot start.png\nkey Esc\n");
  const ScreenShot& shot = run.Shot("start.png");
  EXPECT_EQ(ReadTextAt(shot, 5, 20, static_cast<int>(std::string(kPrompt).size()), 250), kPrompt);
  EXPECT_EQ(IconMismatches(shot, folder.path / "TRAKO_A.DAT", 900, 100), 0);
  EXPECT_EQ(IconMismatches(shot, folder.path / "TRAKO_B.DAT", 900, 150), 0);
  // "Editor Trakov" large in colour 58 from y 360, the title in 215 from
  // y 500, each centred across the screen.
  ShotBox editor = BoxOfColour(shot, 58);
  EXPECT_GE(editor.top, 360);
  EXPECT_LT(editor.top, 380);
  EXPECT_GT(editor.bottom - editor.top, 40) << "a large stroke font";
  // Left plus right is twice the middle of the box, and 1023 is twice the middle of columns 0 to
  // 1023. A box from 300 to 723 gives exactly 1023; the tolerance of 24 lets the middle lie up to
  // 12 pixels off.
  EXPECT_NEAR(editor.left + editor.right, 1023, 24);
  ShotBox title = BoxOfColour(shot, 215);
  EXPECT_GE(title.top, 500);
  EXPECT_LT(title.top, 520);
  EXPECT_GT(title.bottom - title.top, 20);
  EXPECT_NEAR(title.left + title.right, 1023, 24);
  EXPECT_GT(title.top, editor.bottom);
}

TEST(StartScreen, EscOnTheStartScreenOrInThePictureListGivesUp) {
  struct Case {
    const char* name;
    const char* script;
  };
  // No script sends ctrl+F10: the editor has to end by itself, with the same code and message for
  // Esc on either screen and for a closed window.
  const Case cases[] = {
      {"start screen", "wait 100\nkey Esc\n"},
      {"picture list", "wait 100\nkey n\nwait 100\nkey Down\nkey Esc\n"},
      {"window closed on the start screen", "wait 100\nclose\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditor(folder, c.script);
    EXPECT_EQ(run.run.exitCode, 255) << run.run.err;
    EXPECT_EQ(run.LastLines(3), FatalLines("Prerusenie, lebo lenivy OR nerozhodny user"));
  }
}

TEST(StartScreen, FolderWithoutPicturesEndsWhenAPictureIsWanted) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the cases must not capture anything.
    void (*prepare)(const fs::path& folder);
  };
  const Case cases[] = {
      {"only the editor's own EXE", [](const fs::path& folder) { fs::remove(folder / "TEST.EXE"); }},
      {"EXE files without the mark, too short, a folder, a name too long for a trip",
       [](const fs::path& folder) {
         fs::remove(folder / "TEST.EXE");
         std::ofstream(folder / "PLAIN.EXE", std::ios::binary) << "MZ\x90rest of a program";
         std::ofstream(folder / "SHORT.EXE", std::ios::binary) << "#\xff";
         fs::create_directory(folder / "DIR.EXE");
         // Written by the same helper as the pictures that other tests do find listed, so only its
         // name can keep it out: 15 characters, where a row has 12 for the name.
         WritePicture(folder, "LONGPICTURE.EXE", BandColour);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    c.prepare(folder.path);
    // The script stops after n without choosing or cancelling; an empty list alone has to end the
    // editor.
    EditorRun run = RunEditor(folder, "wait 100\nkey n\nwait 100\n");
    EXPECT_EQ(run.run.exitCode, 255) << run.run.err;
    EXPECT_EQ(run.LastLines(3), FatalLines("Ziadne obrazky - pozadia (*.exe) v adresary"));
  }
}

// The first five characters of the picture list's rows, plain or chosen.
std::vector<std::string> ListedNames(const ScreenShot& shot, int rows) {
  std::vector<std::string> names;
  for (int i = 0; i < rows; ++i) {
    const int y = 100 + 10 * i;
    std::string plain = ReadTextAt(shot, 50, y, 5, 255);
    std::string highlighted = ReadTextAt(shot, 50, y, 5, 157);
    // The chosen row is drawn in 157 instead of 255, so its plain reading comes out as five blanks
    // and the other one is taken. A row with no text is blank in both colours and yields five
    // blanks.
    names.push_back(plain != "     " ? plain : highlighted);
  }
  return names;
}

// Rows count from 1. Returns 0 when no row has the arrow and -1 when several have it, so a mark
// left behind on an old row fails the comparison too.
int HighlightedRow(const ScreenShot& shot, int rows) {
  int found = 0;
  for (int i = 1; i <= rows; ++i)
    if (ReadTextAt(shot, 26, 100 + 10 * (i - 1), 3, 157) == "-->") found = found == 0 ? i : -1;
  return found;
}

TEST(PictureList, ListsThePicturesAndMovesTheSelectionByArrowsAndTheirLetters) {
  EditorFolder folder;
  fs::remove(folder.path / "TEST.EXE");
  const std::vector<std::pair<std::string, int>> pictures = {{"A.EXE", 120}, {"B.EXE", 130}, {"C.EXE", 140}};
  for (const auto& [name, colour] : pictures) WritePicture(folder.path, name, [colour](int, int) {
    return static_cast<uint8_t>(colour);
  });
  // The third Down has nowhere to go and must stay on row 3. The letters are the ASCII characters
  // of the arrows' second key codes: H is 0x48 (Up), K 0x4b (Left), P 0x50 (Down) and M 0x4d
  // (Right). So h and k step up, p and m step down, in either case.
  EditorRun run = RunEditor(folder,
                            "wait 100\nkey n\nwait 100\nshot list.png\n"
                            "key Down\nkey Down\nkey Down\nwait 50\nshot down3.png\n"
                            "key Home\nwait 50\nshot home.png\nkey End\nwait 50\nshot end.png\n"
                            "key h\nwait 50\nshot h.png\nkey k\nwait 50\nshot k.png\nkey P\nwait 50\nshot p.png\n"
                            "key m\nwait 50\nshot m.png\nkey Up\nwait 50\nshot up.png\n"
                            "key Enter\nwait 300\nshot chosen.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  const ScreenShot& list = run.Shot("list.png");
  const std::string choose =
      "Vyber si EXE subor, v ktorom je ulozeny obrazok 1024x768x256, tento obrazok bude na pozadi.   (ESC - "
      "ukoncenie programu)";
  EXPECT_EQ(MessageShown(list, choose), choose);
  EXPECT_EQ(ReadTextAt(list, 50, 85, 24, 253), "Meno obrazku     Velkost");
  std::vector<std::string> names = ListedNames(list, 3);
  // A sorted copy is compared, so this test does not fix the order of the rows; the later checks
  // use the order read from the screen.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted, (std::vector<std::string>{"a.exe", "b.exe", "c.exe"}));
  // Each row: the lower-case name filled to 12, 3 blanks, the size filled to
  // 10 on the left, 3 blanks; the first row is marked with the arrow.
  EXPECT_EQ(ReadTextAt(list, 26, 100, 31, 157), "-->" + names[0] + "           772.00 KB   ");
  // The size is 4096 bytes of program plus 1024 * 768 of pixels, 790528 bytes or 772 KB. A plain
  // row has 12 + 3 + 10 + 3 = 28 characters from x 50; the chosen one has 31, because its arrow
  // takes three 8-pixel cells from x 26.
  EXPECT_EQ(ReadTextAt(list, 50, 110, 28, 255), names[1] + "           772.00 KB   ");
  EXPECT_EQ(HighlightedRow(list, 3), 1);

  struct Step {
    const char* shot;
    int row;
  };
  const Step steps[] = {{"down3.png", 3}, {"home.png", 1}, {"end.png", 3}, {"h.png", 2},
                        {"k.png", 1},     {"p.png", 2},    {"m.png", 3},   {"up.png", 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    const ScreenShot& shot = run.Shot(step.shot);
    EXPECT_EQ(HighlightedRow(shot, 3), step.row);
    std::string upper = names[step.row - 1];
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The question fills the name to 12 characters as well: five for a name such as B.EXE and
    // seven blanks.
    const std::string expected = "Vyberas si " + upper + "       ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba";
    EXPECT_EQ(MessageShown(shot, expected), expected);
    EXPECT_EQ(ListedNames(shot, 3), names) << "the rows keep their text";
  }
  // Enter on row 2: that picture is painted under the frame.
  int colour = 0;
  // The names differ in their first letter, which is enough to find the file: b.exe on row 2 leads
  // to B.EXE and colour 130.
  for (const auto& [name, pictureColour] : pictures)
    if (name == std::string(1, static_cast<char>(std::toupper(names[1][0]))) + ".EXE") colour = pictureColour;
  EXPECT_EQ(run.Shot("chosen.png").At(400, 400), colour);
}

TEST(PictureList, MoreThanThirtyPicturesScrollAndTheChosenOneIsPainted) {
  // P01.EXE .. P35.EXE, picture n all in colour 100 + n, written in an order
  // that is not that of their names (1, 14, 27, 5, 18, ...).
  EditorFolder folder;
  fs::remove(folder.path / "TEST.EXE");
  // Two digits for each number make the order of the names the same as that of the numbers.
  const auto number = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int k = 0; k < 35; ++k) {
    // 13 and 35 have no common factor, so k from 0 to 34 gives each number from 1 to 35 exactly
    // once.
    const int n = k * 13 % 35 + 1;
    WritePicture(folder.path, "P" + number(n) + ".EXE", [n](int, int) { return static_cast<uint8_t>(100 + n); });
  }
  std::string downs, ups;
  // 34 steps lead from picture 1 to 35: the first 29 bring the mark to row 30, the other 5 scroll,
  // which leaves picture 6 on top.
  for (int i = 1; i < 35; ++i) downs += "key Down\n";
  // 29 steps bring the mark from row 30 to row 1 without scrolling; only the single Up after them
  // scrolls, to picture 5.
  for (int i = 1; i < 30; ++i) ups += "key Up\n";
  EditorRun run = RunEditor(folder, "wait 100\nkey n\nwait 100\nshot list.png\n" + downs + "wait 50\nshot last.png\n" +
                                        ups + "wait 50\nshot top.png\nkey Up\nwait 50\nshot back.png\n"
                                        "key Enter\nwait 300\nshot chosen.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  // The rows of the pictures from `first` on, and the empty row below them.
  const auto namesFrom = [&number](int first) {
    std::vector<std::string> names;
    for (int n = first; n < first + 30; ++n) names.push_back("p" + number(n) + ".e");
    // Row 31 has to stay blank, which shows that the list stops at 30 rows even with more pictures
    // to come.
    names.push_back("     ");
    return names;
  };
  struct Step {
    const char* shot;
    int first;        // the picture on the top row
    int selectedRow;
    const char* chosen;
  };
  const Step steps[] = {
      {"list.png", 1, 1, nullptr},
      {"last.png", 6, 30, "P35.EXE"},  // Down on the last row scrolled by one row at a time
      {"top.png", 6, 1, "P06.EXE"},
      {"back.png", 5, 1, "P05.EXE"},   // Up on the first row scrolled back by one
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    const ScreenShot& shot = run.Shot(step.shot);
    EXPECT_EQ(ListedNames(shot, 31), namesFrom(step.first));
    EXPECT_EQ(HighlightedRow(shot, 30), step.selectedRow);
    // The row counts from 1, so row 1 is at y 100 and row 30 at y 390. The picture there is first
    // + row - 1, for last.png 6 + 30 - 1 = 35.
    EXPECT_EQ(ReadTextAt(shot, 26, 90 + 10 * step.selectedRow, 31, 157),
              "-->p" + number(step.first + step.selectedRow - 1) + ".exe         772.00 KB   ");
    if (step.chosen != nullptr) {
      const std::string question =
          "Vyberas si " + std::string(step.chosen) + "     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba";
      EXPECT_EQ(MessageShown(shot, question), question);
    }
  }
  EXPECT_EQ(run.Shot("chosen.png").At(400, 400), 105) << "the picture of P05.EXE";
}

TEST(StartScreen, LoadWithoutTripFilesSaysSoAndAsksAgain) {
  EditorFolder folder;
  EditorRun run = RunEditor(folder,
                            "wait 100\nkey l\nshot waiting.png\nwait 100\nshot again.png\n" +
                                NewTripOnTestPicture() + "shot editing.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  const std::string nothing = "Bud si stlacil ESC, alebo v adresary neexistuje ziadny subor na nacitanie...";
  // This shot follows the key with no wait between them; after the next wait of 100 the start
  // prompt is back.
  EXPECT_EQ(MessageShown(run.Shot("waiting.png"), nothing), nothing);
  EXPECT_EQ(ReadTextAt(run.Shot("again.png"), 5, 20, 20, 250), "--- Ak chces zacat s");
  // The new trip is started from the prompt that came back, so this also shows that it still takes
  // keys.
  EXPECT_EQ(StatusField(run.Shot("editing.png"), 720, 20, 237), "File_Name:NONAME.TRP");
}

TEST(StartScreen, PictureBlackAtTheProbePointFailsTheCheckUnlessAltIsHeld) {
  // One black pixel at (500, 100) in a picture otherwise all 120 is the only thing that can fail
  // the check.
  const auto blackSpot = [](int x, int y) { return static_cast<uint8_t>(x == 500 && y == 100 ? 0 : 120); };
  {
    EditorFolder folder;
    // With TEST.EXE gone, SPOT.EXE is the picture that Enter takes from the first row.
    fs::remove(folder.path / "TEST.EXE");
    WritePicture(folder.path, "SPOT.EXE", blackSpot);
    EditorRun run = RunEditor(folder, "wait 100\nkey n\nwait 100\nkey Enter\nwait 300\n");
    EXPECT_EQ(run.run.exitCode, 255) << run.run.err;
    EXPECT_EQ(run.LastLines(3), FatalLines("malo zakladnej pamete, treba uvolnit viacej, potom uvidim..."));
  }
  {
    EditorFolder folder;
    fs::remove(folder.path / "TEST.EXE");
    WritePicture(folder.path, "SPOT.EXE", blackSpot);
    // Alt goes down right after Enter and stays down through the wait in which the picture is
    // painted and checked; it is released before the shot.
    EditorRun run = RunEditor(
        folder, "wait 100\nkey n\nwait 100\nkey Enter\nhold alt\nwait 300\nrelease alt\nwait 100\nshot passed.png\n"
                "key ctrl+F10\n");
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    const ScreenShot& shot = run.Shot("passed.png");
    EXPECT_EQ(shot.At(500, 100), 0);
    // The picture has 120 at these four points, so the values 1 to 4 at x 501 to 504 can only have
    // been drawn by the editor.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(shot.At(500 + k, 100), k) << "probe pixel " << k;
  }
}

}  // namespace
