// The trip lists: rows built from the directory and the trip headers, the
// highlight, the keys and the messages, with keys fed by a headless script.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "support/shared/file_chooser.h"
#include "support/trip/trip_file.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/temp_folder.h"

namespace {

// Checks the trip lists against real files and the real screen buffer. Each test works in a
// temporary folder made the current directory, because the list functions take no folder and read
// whatever the current one is. A test writes its trip files first, then hands Keys a script, and
// then calls the chooser, which takes its keys from that script until Enter or Esc ends it. What
// the screen shows afterwards is read directly; what it showed in between is read from pictures
// that "shot" lines in the script saved.
class ChooserTest : public ::testing::Test {
 protected:
  // The old directory is stored before the change, so TearDown can go back to it. A failed ASSERT
  // here makes GoogleTest skip the test body, but TearDown still runs.
  void SetUp() override {
    folder_ = temp_.path.string();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_ = here;
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
    SetTextStyle(Font::Default, kHorizontal, 1);
  }
  // Runs also after tests that never opened the display or have already closed it, so CloseDisplay
  // has to bear a call with nothing open. Keys left over are dropped so that they can't reach the
  // next test. The folder is left here, before temp_ is destroyed with the fixture.
  void TearDown() override {
    CloseDisplay();
    CloseScreen();
    DropTypedKeys();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
  }

  // Opens the headless input with these script lines; the chooser reads them.
  void Keys(const std::string& lines) {
    // The stream is a temporary object that closes at the end of its statement, so the script is
    // complete on disk before OpenDisplay runs. The variable must also be set before that call;
    // its last argument 1 overwrites the value of an earlier Keys, which the tests with loops
    // need.
    std::string path = folder_ + "/keys.script";
    std::ofstream(path) << lines;
    setenv("TRAK_SCRIPT", path.c_str(), 1);
    std::string whyNot;
    ASSERT_TRUE(OpenDisplay("test", &whyNot)) << whyNot;
  }

  // The buffer holds one byte per pixel, row after row. Nothing checks the range, so x and y must
  // lie on the screen.
  static uint8_t At(int x, int y) { return ScreenPixels()[y * kScreenWidth + x]; }

  // The screen as the script's "shot NAME" line saved it.
  ScreenShot SavedShot(const std::string& name) {
    // EXPECT is used because ASSERT can't stand in a function that returns a value. After a failed
    // read the test goes on with whatever the shot holds.
    ScreenShot shot;
    std::string why;
    EXPECT_TRUE(ReadScreenShot(folder_ + "/" + name, &shot, &why)) << why;
    return shot;
  }
  // The closing line break lets the result be joined directly between "key" lines.
  std::string ShotLine(const std::string& name) { return "shot " + folder_ + "/" + name + "\n"; }

  TempFolder temp_{"trak-chooser"};
  std::string folder_;
  std::string previous_;
};

// Writes a trip file dated at 9:07:05 on 5 March 1997 (local time).
void WriteTrip(const std::string& name, const std::string& background, const std::string& description,
               uint16_t distanceKm, int day = 5, int hour = 9) {
  // With one origin element and no notes the file is 378 bytes, and 378 / 1024 = 0.369 is the
  // "0.37 KB" the expected rows show. More elements or notes here would change that column in all
  // of them.
  TripDocument trip;
  trip.backgroundName = background;
  trip.description = description;
  trip.distanceKm = distanceKm;
  // ASSERT only leaves WriteTrip, not the test that called it; the caller goes on with its next
  // line.
  ASSERT_TRUE(WriteTripFile(trip, name));
  // The date is set after the file is written, since writing would replace it with the present
  // time. In tm, years count from 1900 and months from 0, so 1997 is stored as 97 and March as 2.
  std::tm when{};
  when.tm_year = 1997 - 1900;
  when.tm_mon = 2;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = 7;
  when.tm_sec = 5;
  // With -1 mktime works out itself whether summer time applies, so the hour reads back as given
  // in the local zone.
  when.tm_isdst = -1;
  utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(utime(name.c_str(), &times), 0);
}

// The column titles over the two lists, as the user reads them.
const std::string kEditorTitles =
    "Meno suboru    Velkost   Datum a cas vzniku    Pozadie        Poznamka k suboru";
// The editor's titles with one more column: "Km" starts at character 85, where the three-digit
// distance of a row begins (62 for the description, plus 20, plus 3 blanks).
const std::string kPlayerTitles =
    "Meno suboru    Velkost   Datum a cas vzniku    Pozadie        Poznamka k suboru      Km";

// Whether the shot (the screen now, when none is given) shows the text at
// (x, y) in the colour; the failure message says what stands there.
::testing::AssertionResult Shows(const ScreenShot& shot, int x, int y, const std::string& text, int colour) {
  if (TextShownAt(shot, x, y, text, colour)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << DescribeTextAt(shot, x, y, text, colour);
}
::testing::AssertionResult Shows(int x, int y, const std::string& text, int colour) {
  // Sees only what is on the screen now. A state that a later key has painted over needs the
  // overload that takes a saved shot.
  return Shows(ShotOfScreen(), x, y, text, colour);
}
::testing::AssertionResult ShowsMessage(const std::string& text) { return Shows(5, 20, "--- " + text, 250); }

// The shown name is in lower case, but fileName keeps the directory's spelling, because that is
// the name the file is opened by. With the Km column the 12 letters of "Okolo jazera" are followed
// by 8 blanks of padding, 3 between the columns and 1 that right-aligns 42.
TEST_F(ChooserTest, RowsAreBuiltColumnByColumn) {
  WriteTrip("MAPA.TRP", "KRAJINA.EXE", "Okolo jazera", 42);
  std::vector<FileRow> rows = ListTripFiles(false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line, "mapa.trp       0.37 KB    5.03.1997  9:07:05   KRAJINA.EXE    Okolo jazera");
  EXPECT_EQ(rows[0].fileName, "MAPA.TRP");

  rows = ListTripFiles(true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line,
            "mapa.trp       0.37 KB    5.03.1997  9:07:05   KRAJINA.EXE    Okolo jazera            42");
}

TEST_F(ChooserTest, ColumnsLineUpWithTheTitlesAndLongRowsAreCut) {
  WriteTrip("a.trp", "HORY.EXE", "", 7, 15, 14);
  WriteTrip("a-very-long-trip-file-name-that-goes-on.trp", "HORY.EXE", "Dlhy popis dvadsat!", 1234);
  std::vector<FileRow> rows = ListTripFiles(true);
  ASSERT_EQ(rows.size(), 2u);
  // Rows are told apart by name, so the checks don't depend on their order.
  for (const FileRow& row : rows) {
    SCOPED_TRACE(row.fileName);
    if (row.fileName == "a.trp") {
      // The name padded to 12, the empty description padded to 20, the
      // distance right-aligned in 3, three blanks between the columns.
      EXPECT_EQ(row.line, "a.trp          0.37 KB   15.03.1997 14:07:05   HORY.EXE" + std::string(4 + 3 + 20 + 3 + 2, ' ') + "7");
      // The size column starts at character 15, under the title "Velkost".
      EXPECT_EQ(row.line.find("0.37"), 15u);
    } else {
      // The widths are minimums: the 43-character name is not shortened but pushes the other
      // columns right. A regular row has 88 characters; this one would have 31 more for the name
      // and one more for the four-digit distance, 120 in all, and so loses its last 20.
      EXPECT_EQ(row.line.size(), 100u) << "cut at 100 characters";
      EXPECT_EQ(row.line.substr(0, 46), "a-very-long-trip-file-name-that-goes-on.trp   ");
    }
  }
}

// ListTripFiles gives at most one screenful of 30 rows; going past them is the work of the
// chooser, which the scrolling test below covers.
TEST_F(ChooserTest, AtMostThirtyRowsAndOtherFilesAreNotListed) {
  for (int i = 0; i < 33; ++i) WriteTrip("T" + std::to_string(i) + ".TRP", "X.EXE", "", 0);
  std::ofstream("notes.txt") << "x";
  mkdir("DIR.TRP", 0755);
  std::ofstream(".HIDDEN.TRP") << "x";
  EXPECT_EQ(ListTripFiles(false).size(), 30u);
}

// Without files the chooser returns at once and needs no key, so the script is empty. The document
// keeps its file name.
TEST_F(ChooserTest, NoTripFileShowsTheMessageAndDrawsNothingElse) {
  Keys("");
  TripDocument trip;
  trip.fileName = "KEEP.TRP";
  EXPECT_FALSE(ChooseTripFile(TripList::Editor, trip));
  EXPECT_EQ(trip.fileName, "KEEP.TRP");
  EXPECT_TRUE(ShowsMessage("LOAD: V adresary niesu ziadne *.TRP, nemam co citat!"));
  // The message stands at y 20, so everything from y 30 down must still be 0, as the newly opened
  // screen was.
  for (int y = 30; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(At(x, y), 0) << x << "," << y;
}

struct KeyCase {
  const char* keys;
  int chosenRow;  // 1-based
};

TEST_F(ChooserTest, KeysMoveTheSelectionAndLettersActLikeArrows) {
  // The letters match the second code of the keys they act like: Up is 0 then 72 (H), Down 80 (P),
  // Left 75 (K), Right 77 (M), Home 71 (G), End 79 (O). Both cases of each letter count. For
  // example, End then h goes to row 3 and back to row 2.
  const KeyCase cases[] = {
      {"key Enter\n", 1},
      {"key Down\nkey Enter\n", 2},
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 3},  // stays on the last row
      {"key Up\nkey Enter\n", 1},                                   // stays on the first row
      {"key End\nkey Up\nkey Enter\n", 2},
      {"key Right\nkey Enter\n", 3},
      {"key End\nkey Left\nkey Enter\n", 1},
      {"key End\nkey Home\nkey Enter\n", 1},
      {"key PgDn\nkey Enter\n", 1},  // Page Down does nothing
      {"key p\nkey P\nkey Enter\n", 3},
      {"key End\nkey h\nkey Enter\n", 2},
      {"key End\nkey H\nkey Enter\n", 2},
      {"key m\nkey k\nkey Enter\n", 1},
      {"key M\nkey Enter\n", 3},
      {"key o\nkey g\nkey Enter\n", 1},
      {"key O\nkey Enter\n", 3},
      {"key x\nkey Enter\n", 1},
  };
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  WriteTrip("TWO.TRP", "A.EXE", "", 0);
  WriteTrip("THREE.TRP", "A.EXE", "", 0);
  // The rows stand in directory order; the question names the file chosen.
  const std::map<std::string, std::string> questions = {
      {"ONE.TRP", "Vyberas si ONE.TRP     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba"},
      {"TWO.TRP", "Vyberas si TWO.TRP     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba"},
      {"THREE.TRP", "Vyberas si THREE.TRP   ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba"},
  };
  // The names are looked up in the list itself, so chosenRow holds whatever order the three files
  // are listed in.
  std::vector<FileRow> rows = ListTripFiles(false);
  ASSERT_EQ(rows.size(), 3u);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    TripDocument trip;
    EXPECT_TRUE(ChooseTripFile(TripList::Editor, trip));
    const std::string chosen = rows[c.chosenRow - 1].fileName;
    EXPECT_EQ(trip.fileName, chosen);
    // The question pads the name to 12 characters, so the rest of the line stays in place: ONE.TRP
    // gets 5 blanks, THREE.TRP gets 3. It is still on the screen after Enter.
    EXPECT_TRUE(ShowsMessage(questions.at(chosen)));
    // Closed in each round, so that the next Keys opens the display with its own script.
    CloseDisplay();
  }
}

// The rows of ONE.TRP and TWO.TRP on A.EXE, written at 9:07:05 on 5 March 1997.
const std::map<std::string, std::string> kEditorRows = {
    {"ONE.TRP", "one.trp        0.37 KB    5.03.1997  9:07:05   A.EXE          "},
    {"TWO.TRP", "two.trp        0.37 KB    5.03.1997  9:07:05   A.EXE          "},
};
// The empty description still takes its 20 characters here, so that the 0 lands in the last place
// of the Km column.
const std::map<std::string, std::string> kPlayerRows = {
    {"ONE.TRP", "one.trp        0.37 KB    5.03.1997  9:07:05   A.EXE                                   0"},
    {"TWO.TRP", "two.trp        0.37 KB    5.03.1997  9:07:05   A.EXE                                   0"},
};

TEST_F(ChooserTest, EditorListShowsTitlesRowsAndMarksTheSelectionWithAnArrow) {
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  WriteTrip("TWO.TRP", "A.EXE", "", 0);
  std::vector<FileRow> rows = ListTripFiles(false);
  ASSERT_EQ(rows.size(), 2u);
  const std::string first = kEditorRows.at(rows[0].fileName), second = kEditorRows.at(rows[1].fileName);
  // ChooseTripFile returns only after the last key, so the states in between must be saved by the
  // script while it runs.
  Keys(ShotLine("first.png") + "key Down\n" + ShotLine("second.png") + "key Enter\n");
  TripDocument trip;
  ASSERT_TRUE(ChooseTripFile(TripList::Editor, trip));

  ScreenShot shot = SavedShot("first.png");
  EXPECT_TRUE(Shows(shot, 5, 20, "--- Vyber si subor, ktory sa ma nacitat", 250));
  EXPECT_TRUE(Shows(shot, 100, 185, kEditorTitles, 253));
  // The arrow is three characters of 8 pixels, so starting at x 76 leaves the row's own text at x
  // 100, the same as in rows without an arrow.
  EXPECT_TRUE(Shows(shot, 76, 200, "-->" + first, 157));
  EXPECT_TRUE(Shows(shot, 100, 210, second, 255));
  EXPECT_EQ(shot.At(60, 195), 0) << "the box behind the list is black";

  shot = SavedShot("second.png");
  EXPECT_TRUE(Shows(shot, 100, 185, kEditorTitles, 253));
  // The three blanks are part of the check: the arrow's place must be empty again, not just the
  // text recoloured.
  EXPECT_TRUE(Shows(shot, 76, 200, "   " + first, 255)) << "the arrow is gone";
  EXPECT_TRUE(Shows(shot, 76, 210, "-->" + second, 157));
}

TEST_F(ChooserTest, PlayerListShowsTheKmColumnAndHighlightsWithABar) {
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  WriteTrip("TWO.TRP", "A.EXE", "", 0);
  std::vector<FileRow> rows = ListTripFiles(true);
  ASSERT_EQ(rows.size(), 2u);
  const std::string first = kPlayerRows.at(rows[0].fileName), second = kPlayerRows.at(rows[1].fileName);
  Keys(ShotLine("first.png") + "key Down\n" + ShotLine("second.png") + "key Enter\n");
  TripDocument trip;
  // Choosing replaces a name that is already set.
  trip.fileName = "OLD.TRP";
  ASSERT_TRUE(ChooseTripFile(TripList::Player, trip));
  EXPECT_EQ(trip.fileName, rows[1].fileName);

  ScreenShot shot = SavedShot("first.png");
  EXPECT_TRUE(Shows(shot, 5, 20, "--- Vyber si subor, ktory sa ma nacitat", 250));
  EXPECT_TRUE(Shows(shot, 100, 185, kPlayerTitles, 253));
  EXPECT_TRUE(Shows(shot, 100, 200, first, 253)) << "the chosen row over the bar";
  EXPECT_TRUE(Shows(shot, 100, 210, second, 255));

  shot = SavedShot("second.png");
  EXPECT_TRUE(Shows(shot, 100, 200, first, 255));
  EXPECT_TRUE(Shows(shot, 100, 210, second, 253));
  // The bar spans x 80..900 and the row's 8 pixel lines.
  EXPECT_EQ(shot.At(80, 210), 55);
  // The corners and the pixels just outside them fix the bar's size. All these points lie beside
  // the text, which starts at x 100, so no letter can cover them.
  EXPECT_EQ(shot.At(900, 217), 55);
  EXPECT_EQ(shot.At(901, 210), 0);
  EXPECT_EQ(shot.At(79, 210), 0);
  EXPECT_EQ(shot.At(80, 200), 0) << "the first row's bar was taken away";
  EXPECT_EQ(shot.At(80, 218), 0);
}

// 35 trip files T01.TRP .. T35.TRP on A.EXE, each described by its number
// and 100 km longer than it, written in an order that is not that of their
// names (1, 14, 27, 5, 18, ...).
void WriteThirtyFiveTrips() {
  for (int k = 0; k < 35; ++k) {
    // 13 and 35 have no common factor, so k = 0..34 gives each number from 1 to 35 exactly once: k
    // = 3 gives 39 % 35 + 1 = 5. Changing the file count to a multiple of 13 would write some
    // files twice and miss others.
    const int n = k * 13 % 35 + 1;
    // The leading zero makes the order by name the same as by number; without it T10 would come
    // before T2. EditorRowOf and PlayerRowOf build the number the same way.
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    WriteTrip("T" + number + ".TRP", "A.EXE", "Trasa " + number, static_cast<uint16_t>(100 + n));
  }
}

// The line of trip file n of the 35 in the editor's list and in the player's.
std::string EditorRowOf(int n) {
  const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
  return "t" + number + ".trp        0.37 KB    5.03.1997  9:07:05   A.EXE          Trasa " + number;
}
std::string PlayerRowOf(int n) {
  // "Trasa 05" is 8 characters, so 12 blanks of padding and 3 between the columns make the 15
  // before the distance. The distance is 100 + n, which for two digits is simply "1" before the
  // number: file 5 shows 105.
  const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
  return "t" + number + ".trp        0.37 KB    5.03.1997  9:07:05   A.EXE          Trasa " + number +
         "               1" + number;
}

// The 30 rows of a list scrolled so that `first` is on top, the selection on
// `selectedRow`: every row in its place and colour, nothing below the last.
::testing::AssertionResult ShowsRowsFrom(const ScreenShot& shot, TripList list, int first, int selectedRow) {
  for (int row = 1; row <= 30; ++row) {
    // Rows are 10 pixels apart: row 1 is at y 200, row 30 at 490, and a 31st would start at 500.
    const int y = 200 + 10 * (row - 1);
    const int n = first + row - 1;
    ::testing::AssertionResult shown =
        list == TripList::Editor
            ? (row == selectedRow ? Shows(shot, 76, y, "-->" + EditorRowOf(n), 157)
                                  : Shows(shot, 76, y, "   " + EditorRowOf(n), 255))
            : Shows(shot, 100, y, PlayerRowOf(n), row == selectedRow ? 253 : 255);
    if (!shown) return shown << " (row " << row << ")";
    // x 80 is the bar's left edge, away from the text. The comparison fails both when the selected
    // row lacks the bar and when another row still has it.
    if (list == TripList::Player && (shot.At(80, y) == 55) != (row == selectedRow))
      return ::testing::AssertionFailure() << "the bar on row " << row;
  }
  // Two pixel lines through the place of a 31st row are enough to notice text or a bar there.
  for (int x = 50; x < 1000; ++x)
    if (shot.At(x, 500) != 0 || shot.At(x, 503) != 0)
      return ::testing::AssertionFailure() << "something below the last row at x " << x;
  return ::testing::AssertionSuccess();
}

TEST_F(ChooserTest, MoreThanThirtyFilesScrollOneRowAtATimePastTheEnds) {
  // The steps build on each other: all run in one call of the chooser, so each expected position
  // starts from the one before it.
  struct Step {
    const char* keys;  // typed after the previous step's
    int first;         // the file on the top row
    int selectedRow;
  };
  // With 35 files and 30 rows the top row can be at most file 6 (35 - 30 + 1). The selected file
  // is first + selectedRow - 1: after the 29 Downs it is file 30, one more Down makes the top 2
  // and selects file 31. The four Downs from file 33 scroll only twice, to file 35. Inserting or
  // changing a step shifts the expectations of those after it, up to the next Home or End.
  const Step steps[] = {
      {"", 1, 1},
      {"key PgDn\nkey Up\n", 1, 1},  // Page Down and Up on the first file do nothing
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
       "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
       "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n",
       1, 30},                        // down to the last row: no scrolling yet
      {"key Down\n", 2, 30},          // one step past it scrolls by one row
      {"key p\nkey Down\n", 4, 30},   // the letter P like Down
      {"key Down\nkey Down\nkey Down\nkey Down\n", 6, 30},  // the 35th file, and no further
      {"key PgUp\nkey Up\n", 6, 29},
      {"key Home\n", 1, 1},
      {"key End\n", 6, 30},
      {"key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n"
       "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n"
       "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n",
       6, 1},                         // up to the first row: no scrolling yet
      {"key Up\n", 5, 1},             // one step above it scrolls back by one
      {"key h\n", 4, 1},
      {"key Right\n", 6, 30},
      {"key Left\n", 1, 1},
      {"key O\nkey Up\nkey Up\n", 6, 28},
  };
  WriteThirtyFiveTrips();
  for (TripList list : {TripList::Editor, TripList::Player}) {
    SCOPED_TRACE(list == TripList::Editor ? "editor" : "player");
    std::string script;
    for (std::size_t i = 0; i < std::size(steps); ++i)
      script += steps[i].keys + ShotLine("step" + std::to_string(i) + ".png");
    Keys(script + "key Enter\n");
    TripDocument trip;
    ASSERT_TRUE(ChooseTripFile(list, trip));
    // The last step leaves the top at 6 and the selection on row 28, which is file 6 + 28 - 1 =
    // 33.
    EXPECT_EQ(trip.fileName, "T33.TRP") << "the file shown selected";
    EXPECT_TRUE(ShowsMessage("Vyberas si T33.TRP     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba"));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE("after \"" + std::string(steps[i].keys) + "\"");
      const ScreenShot shot = SavedShot("step" + std::to_string(i) + ".png");
      EXPECT_TRUE(Shows(shot, 100, 185, list == TripList::Editor ? kEditorTitles : kPlayerTitles, 253));
      EXPECT_TRUE(ShowsRowsFrom(shot, list, steps[i].first, steps[i].selectedRow));
    }
    CloseDisplay();
  }
}

TEST_F(ChooserTest, EnterOnTheLastOfMoreThanThirtyFilesChoosesIt) {
  WriteThirtyFiveTrips();
  std::string downs;
  // Counts from 1, because file 1 is selected at the start: 34 Downs reach file 35. It is then on
  // row 30 with file 6 on top, so Enter must count in the scrolled rows and not just the row's
  // place on the screen.
  for (int i = 1; i < 35; ++i) downs += "key Down\n";
  Keys(downs + "key Enter\n");
  TripDocument trip;
  ASSERT_TRUE(ChooseTripFile(TripList::Player, trip));
  EXPECT_EQ(trip.fileName, "T35.TRP");
  EXPECT_TRUE(ShowsMessage("Vyberas si T35.TRP     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba"));
}

TEST_F(ChooserTest, PassiveListShowsTheFirstThirtyByName) {
  WriteThirtyFiveTrips();
  // This list reads no keys, so the test opens no display and looks at the screen buffer directly.
  // Files 31 to 35 have no place in it.
  ShowPassiveTripList();
  for (int row = 1; row <= 30; ++row)
    EXPECT_TRUE(Shows(100, 200 + 10 * (row - 1), EditorRowOf(row), 114)) << "row " << row;
  for (int x = 50; x < 1000; ++x) ASSERT_EQ(At(x, 500), 0) << x;
}

// Global because CountRedraw takes no argument that could carry the count. Each test that uses it
// sets it to 0 first.
int redraws = 0;
void CountRedraw() { ++redraws; }

TEST_F(ChooserTest, EscapeClearsTheBoxAndRepaintsOnlyWhenATripIsOpen) {
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  struct Case {
    TripList list;
    const char* fileName;
    int redraws;
    const char* fileNameAfter;
  };
  // The editor repaints only if a file name is set, and keeps that name. The player gets no
  // repaint function, and Esc clears its name.
  const Case cases[] = {
      {TripList::Editor, "", 0, ""},
      {TripList::Editor, "NONAME.TRP", 1, "NONAME.TRP"},
      {TripList::Player, "OLD.TRP", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    Keys("key Down\nkey Esc\n");
    redraws = 0;
    TripDocument trip;
    trip.fileName = c.fileName;
    EXPECT_FALSE(ChooseTripFile(c.list, trip, c.list == TripList::Editor ? CountRedraw : nullptr));
    EXPECT_EQ(redraws, c.redraws);
    EXPECT_EQ(trip.fileName, c.fileNameAfter);
    EXPECT_TRUE(ShowsMessage("ESC stlacene, prerusenie"));
    // x 100 is where titles and rows begin, so this column crosses all of the list. CountRedraw
    // paints nothing, so the cleared box is still visible here.
    for (int y = 150; y < 260; ++y) ASSERT_EQ(At(100, y), 0) << y;
    CloseDisplay();
  }
}

TEST_F(ChooserTest, ExtendedKeysArriveAsTwoCodesAndTheZeroMovesNothing) {
  // Ctrl-F10 is 0 then 103: neither moves the selection nor ends the list.
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  WriteTrip("TWO.TRP", "A.EXE", "", 0);
  std::vector<FileRow> rows = ListTripFiles(false);
  // 103 is also the code of the letter g, which acts like Home in the key test above. The first
  // row is selected at this point, where Home changes nothing either, so the Down that follows
  // leads to the second row.
  Keys("key ctrl+F10\nkey Down\nkey Enter\n");
  TripDocument trip;
  ASSERT_TRUE(ChooseTripFile(TripList::Editor, trip));
  EXPECT_EQ(trip.fileName, rows[1].fileName);
}

TEST_F(ChooserTest, LoadTripReadsTheChosenFileAndSaysSo) {
  TripDocument written;
  written.backgroundName = "A.EXE";
  // Elements count from 1 and the first is the origin, so track[2] is the first one with content
  // of its own.
  written.segmentCount = 2;
  written.track[2] = {1, 2, 3, 4, 5};
  written.distanceKm = 77;
  ASSERT_TRUE(WriteTripFile(written, "RIDE.TRP"));
  // The picture file must be in the current directory and have 255 as its third byte, here after
  // "#" and a blank. Otherwise it counts as missing and the reader stops after the header, so the
  // track would not arrive.
  std::ofstream("A.EXE") << "# \xFF picture program";
  Keys("key Enter\n");
  redraws = 0;
  TripDocument trip;
  LoadTrip(TripList::Editor, trip, CountRedraw);
  EXPECT_EQ(trip.fileName, "RIDE.TRP");
  EXPECT_EQ(trip.segmentCount, 2);
  EXPECT_EQ(trip.track[2], (TrackSegment{1, 2, 3, 4, 5}));
  EXPECT_EQ(trip.distanceKm, 77);
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(ShowsMessage("RIDE.TRP je stastlivo nacitany"));
}

TEST_F(ChooserTest, LoadTripWithoutAChoiceChangesNothing) {
  WriteTrip("ONE.TRP", "A.EXE", "", 0);
  Keys("key Esc\n");
  TripDocument trip;
  // Values that differ from those in ONE.TRP, so reading the file in spite of Esc would show.
  trip.distanceKm = 5;
  trip.segmentCount = 3;
  LoadTrip(TripList::Player, trip);
  EXPECT_EQ(trip.distanceKm, 5);
  EXPECT_EQ(trip.segmentCount, 3);
  EXPECT_EQ(trip.fileName, "");
}

TEST_F(ChooserTest, PassiveListShowsEveryRowInOneColour) {
  WriteTrip("ONE.TRP", "A.EXE", "Prvy", 0);
  // Fills the screen with a colour the list doesn't use, so that the black box can be told from
  // what lies around it.
  for (int i = 0; i < kScreenBytes; ++i) ScreenPixels()[i] = 9;
  ShowPassiveTripList();
  EXPECT_TRUE(Shows(100, 185, kEditorTitles, 114));
  EXPECT_TRUE(Shows(100, 200, "one.trp        0.37 KB    5.03.1997  9:07:05   A.EXE          Prvy", 114));
  // The box reaches from (50, 150) to (maxX - 100, 260).
  EXPECT_EQ(At(50, 150), 0);
  // With maxX 1023 the right edge is 1023 - 100 = 923, and it belongs to the box; x 924 keeps the
  // 9.
  EXPECT_EQ(At(923, 260), 0);
  EXPECT_EQ(At(924, 260), 9);
  EXPECT_EQ(At(49, 150), 9);
}

TEST_F(ChooserTest, PassiveListWithoutTripFilesDrawsNothing) {
  ShowPassiveTripList();
  // Not even the empty box or a message is drawn, unlike in the chooser, which reports that there
  // are no files.
  for (int i = 0; i < kScreenBytes; ++i) ASSERT_EQ(ScreenPixels()[i], 0);
}

}  // namespace
