// Saving: the quick save of F6, and the save dialog of F2 and S with its
// name, its list, its cancel and its question before a file is replaced; a
// file that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// The background name as the file stores it: a length byte at 351, then
// the name.
std::string StoredBackground(const std::string& bytes) {
  // Without this check substr would throw on a file shorter than 352 bytes. 364 bytes hold the
  // length byte and 12 characters after it.
  if (bytes.size() < 364) return "(short file)";
  // The cast matters where char is signed: a length byte of 128 or more would turn negative and
  // then into a huge count.
  return bytes.substr(352, static_cast<unsigned char>(bytes[351]));
}

// One segment drawn: drawing on, a move of 40 pixels right, drawing off.
std::string DrawOneSegment() { return "key Space\nwait 300\n" + MoveBy(40, 0) + "key Space\nwait 300\n"; }

// Even an empty trip stores its origin element: 369 bytes of header and filler plus one element of
// 9 make 378, and 378 / 1024 gives the 0.37 KB of the message.
TEST(QuickSave, NewTripWithNothingDrawnWritesNonameTrpOf378Bytes) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key F6\nwait 100\nshot saved.png");
  const std::string bytes = FileBytes(folder.path / "NONAME.TRP");
  EXPECT_EQ(bytes.size(), 378u);
  EXPECT_EQ(StoredBackground(bytes), "TEST.EXE");
  const ScreenShot& shot = run.Shot("saved.png");
  const std::string message = "NONAME.TRP ulozeny, jeho velkost = 0.37 KB";
  EXPECT_EQ(MessageShown(shot, message), message);
  EXPECT_EQ(StatusField(shot, 380, 7), "Saved:1");
  EXPECT_EQ(shot.At(700, 500), BandColour(700, 500)) << "no list, no redraw over the picture";
}

TEST(QuickSave, ReplacesAnExistingFileWithoutAskingAndSetsSaved) {
  EditorFolder folder;
  // The old file is longer than the 387 bytes the save writes, so the size check below also
  // notices a tail left over from it.
  std::ofstream(folder.path / "NONAME.TRP", std::ios::binary) << std::string(1000, 'x');
  EditorRun run = RunEditing(folder, DrawOneSegment() + "shot drawn.png\nkey F6\nwait 100\nshot saved.png");
  // Taken before F6, this shows that the drawing cleared the flag, so the Saved:1 further down
  // comes from the save.
  EXPECT_EQ(StatusField(run.Shot("drawn.png"), 380, 7), "Saved:0");
  const std::string bytes = FileBytes(folder.path / "NONAME.TRP");
  // The header, the filler and two elements (369 + 18 bytes): the origin
  // element and the segment from the cursor's start 40 pixels right.
  ASSERT_EQ(bytes.size(), 387u);
  // Offset 378 skips the origin element (369 + 9). The four coordinates are 16-bit, low byte
  // first, in the order x from, x to, y from, y to: ff 01 is 511, 27 02 is 551 and 7f 01 is 383.
  // The last byte is the colour.
  EXPECT_EQ(bytes.substr(378, 9), std::string("\xff\x01\x27\x02\x7f\x01\x7f\x01\xff", 9))
      << "x 511 to 551 at y 383, colour 255";
  const ScreenShot& shot = run.Shot("saved.png");
  const std::string message = "NONAME.TRP ulozeny, jeho velkost = 0.38 KB";
  EXPECT_EQ(MessageShown(shot, message), message);
  EXPECT_EQ(StatusField(shot, 380, 7), "Saved:1");
}

// A trip file that cannot be written leaves the work unsaved and says so;
// whatever stood under that name stays as it was.
TEST(QuickSave, AFileThatCannotBeWrittenLeavesSavedUnsetAndSaysSo) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*prepare)(const fs::path& file);
  };
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& file) {
         // The temporary stream closes at the end of this statement, so the content is on file
         // before the mode changes. Permission bits do not hold back root, so the case needs an
         // ordinary user.
         std::ofstream(file, std::ios::binary) << "old content";
         chmod(file.c_str(), 0444);
       }},
      {"a folder of that name", [](const fs::path& file) { fs::create_directory(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    const fs::path file = folder.path / "NONAME.TRP";
    c.prepare(file);
    EditorRun run = RunEditing(folder, DrawOneSegment() + "key F6\nwait 100\nshot failed.png");
    const ScreenShot& shot = run.Shot("failed.png");
    const std::string message = "Subor NONAME.TRP sa nepodarilo ulozit!";
    // The four blanks stretch the comparison past the exclamation mark, where a size would
    // otherwise go unnoticed.
    EXPECT_EQ(MessageShown(shot, message + "    "), message + "    ") << "and no size after it";
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
    // In the folder case there is no content to compare, so only the read-only file is read back.
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(FileBytes(file), "old content");
    }
    const std::vector<std::string> lines = run.OutLines();
    // At least 8 lines must be there before the index below is formed: size() is unsigned, and
    // with fewer than 7 lines the subtraction would wrap around.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[lines.size() - 7], "subor bol nakoniec ulozeny: NIE!");
  }
}

// The save dialog with the initial name emptied (Ctrl+Y) and the text typed.
std::string SaveAs(const std::string& typed, const char* key = "F2") {
  // No answer to the replace question is sent, so this suits names that do not exist yet; the test
  // of existing files types its own keys.
  return std::string("key ") + key + "\nwait 100\nkey ctrl+y\ntext \"" + typed + "\"\nkey Enter\nwait 300\n";
}

// The status line's file name: "File_Name:" and the name, in colour 237.
std::string FileNameShown(const ScreenShot& shot, const std::string& name) {
  // The 10 is the length of "File_Name:", so the field read is exactly as long as the label and
  // the expected name together.
  return StatusField(shot, 720, 10 + static_cast<int>(name.size()), 237);
}

TEST(SaveDialog, TheTypedNameGetsTheTripExtensionInCapitals) {
  struct Case {
    const char* typed;
    const char* key;
  };
  // Whatever follows the first dot gives way to the trip extension: mapa.x.y becomes MAPA.TRP, not
  // MAPA.X.TRP. The cases also open the dialog with F2, s and S.
  const Case cases[] = {{"mapa", "F2"}, {"mapa.txt", "s"}, {"Mapa.Trp", "S"}, {"mapa.x.y", "F2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, SaveAs(c.typed, c.key) + "shot saved.png");
    EXPECT_EQ(FileBytes(folder.path / "MAPA.TRP").size(), 378u);
    EXPECT_FALSE(fs::exists(folder.path / "NONAME.TRP"));
    const ScreenShot& shot = run.Shot("saved.png");
    const std::string message = "MAPA.TRP ulozeny, jeho velkost = 0.37 KB";
    EXPECT_EQ(MessageShown(shot, message), message);
    EXPECT_EQ(FileNameShown(shot, "MAPA.TRP"), "File_Name:MAPA.TRP");
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:1");
  }
}

TEST(SaveDialog, ListsTheTripFilesAndEditsTheCurrentNameUnderThePrompt) {
  EditorFolder folder;
  TripDocument other;
  other.backgroundName = "TEST.EXE";
  other.description = "Iny vylet";
  WriteTrip(folder.path, "INY.TRP", other);
  EditorRun run = RunEditing(folder, "key F2\nwait 100\nshot dialog.png\nkey Esc\nwait 300\nshot cancelled.png");
  const ScreenShot& shot = run.Shot("dialog.png");
  const std::string prompt = "--- Ulozit hodnoty do suboru (ESC - zrusit): ";
  EXPECT_TRUE(TextShownAt(shot, 5, 20, prompt, 250)) << DescribeTextAt(shot, 5, 20, prompt, 250);
  // The prompt's 45 characters of 8 pixels run from x 5 to 365, so the name field at 370 starts
  // just after them.
  EXPECT_TRUE(TextShownAt(shot, 370, 20, "NONAME.TRP", 253)) << DescribeTextAt(shot, 370, 20, "NONAME.TRP", 253);
  EXPECT_EQ(ReadTextAt(shot, 100, 185, 11, 114), "Meno suboru");
  // The list shows the name in small letters although the file is INY.TRP, padded to 12
  // characters. The description starts 62 characters further right, at x 596.
  EXPECT_EQ(ReadTextAt(shot, 100, 200, 12, 114), "iny.trp     ");
  EXPECT_EQ(ReadTextAt(shot, 100 + 8 * 62, 200, 9, 114), "Iny vylet");
  const ScreenShot& cancelled = run.Shot("cancelled.png");
  // This point lies where the listed file name began, so the picture's own colour there means that
  // the list was painted over.
  EXPECT_EQ(cancelled.At(100, 200), BandColour(100, 200)) << "the list is gone with the redraw";
}

TEST(SaveDialog, WithNoTripFileNoListIsShown) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key F2\nwait 100\nshot dialog.png\nkey Esc\nwait 300");
  const ScreenShot& shot = run.Shot("dialog.png");
  // The grid covers the area where the previous test finds the list. Its steps of 7 and 13 share
  // no factor with the 8-pixel character cells, so the samples fall on changing rows and columns
  // of the glyphs. ASSERT stops at the first wrong pixel instead of reporting up to 1408 of them.
  for (int y = 150; y < 300; y += 7)
    for (int x = 50; x < 880; x += 13) ASSERT_EQ(shot.At(x, y), BandColour(x, y)) << x << ", " << y;
}

TEST(SaveDialog, EscAndTypedEscCancelWithoutWriting) {
  struct Case {
    const char* name;
    std::string keys;
  };
  // The word esc typed as a name cancels like the key, in small or mixed letters and even with an
  // extension after it.
  const Case cases[] = {
      {"Esc", "key F2\nwait 100\nkey Esc\nwait 300\n"},
      {"Esc after typing", "key F2\nwait 100\ntext \"mapa\"\nkey Esc\nwait 300\n"},
      {"esc typed", SaveAs("esc")},
      {"Esc.txt typed", SaveAs("Esc.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    // The segment makes the trip unsaved beforehand, so Saved:0 below proves that cancelling did
    // not set the flag.
    EditorRun run = RunEditing(folder, DrawOneSegment() + c.keys + "shot cancelled.png");
    const ScreenShot& shot = run.Shot("cancelled.png");
    const std::string cancel = "?? ! @%3$&^ ?? hrrr pch!? - strachoput";
    EXPECT_EQ(MessageShown(shot, cancel), cancel);
    EXPECT_EQ(FileNameShown(shot, "NONAME.TRP"), "File_Name:NONAME.TRP");
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
    EXPECT_TRUE(ReadTextAt(shot, 370, 20, 4, 253).find_first_not_of(' ') == std::string::npos)
        << "the field is gone with the redraw";
    int tripFiles = 0;
    // Counting trip files of whatever name catches a stray ESC.TRP as well as MAPA.TRP or
    // NONAME.TRP; each match adds 1.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path))
      tripFiles += entry.path().extension() == ".TRP" || entry.path().extension() == ".trp";
    EXPECT_EQ(tripFiles, 0);
  }
}

TEST(SaveDialog, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  struct Case {
    const char* answer;
    bool replaced;
  };
  const Case cases[] = {{"n", false}, {"Esc", false}, {"N", false}, {"y", true}, {"Enter", true}, {"a", true}};
  const std::string old = "an older MAPA.TRP";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EditorFolder folder;
    std::ofstream(folder.path / "MAPA.TRP", std::ios::binary) << old;
    // The x and the 7 are no answers, and the question must outlast them. If either counted as
    // yes, the n case would lose its old file; if either counted as no, the y case would keep it.
    EditorRun run = RunEditing(folder, DrawOneSegment() + "key F2\nwait 100\nkey ctrl+y\ntext \"mapa\"\n"
                                           "key Enter\nwait 100\nshot asked.png\nkey x\nkey 7\nwait 100\n"
                                           "key " + c.answer + "\nwait 300\nshot answered.png");
    const std::string question = "Subor MAPA.TRP uz na disku je, prepisat? ANO-[A,Y,ENTER]      Nie-[N,ESC]";
    EXPECT_EQ(MessageShown(run.Shot("asked.png"), question), question);
    const ScreenShot& shot = run.Shot("answered.png");
    if (c.replaced) {
      // 387 bytes are 369 plus two elements of 9, the origin and the drawn segment, so the whole
      // trip took the old file's place.
      EXPECT_EQ(FileBytes(folder.path / "MAPA.TRP").size(), 387u);
      const std::string message = "MAPA.TRP ulozeny, jeho velkost = 0.38 KB";
      EXPECT_EQ(MessageShown(shot, message), message);
      EXPECT_EQ(FileNameShown(shot, "MAPA.TRP"), "File_Name:MAPA.TRP");
      EXPECT_EQ(StatusField(shot, 380, 7), "Saved:1");
    } else {
      EXPECT_EQ(FileBytes(folder.path / "MAPA.TRP"), old) << "byte for byte as it was";
      const std::string cancel = "?? ! @%3$&^ ?? hrrr pch!? - strachoput";
      EXPECT_EQ(MessageShown(shot, cancel), cancel);
      EXPECT_EQ(FileNameShown(shot, "NONAME.TRP"), "File_Name:NONAME.TRP");
      EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
    }
  }
}

TEST(SaveDialog, EnterOnTheInitialNameSavesUnderTheCurrentNameAskingWhenItExists) {
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "NONAME.TRP exists" : "no NONAME.TRP");
    EditorFolder folder;
    if (exists) std::ofstream(folder.path / "NONAME.TRP", std::ios::binary) << "old";
    // The shot comes before the y, so it shows either the question or the finished save. With no
    // file in the way the save is already done when y is pressed.
    EditorRun run = RunEditing(folder, "key F2\nwait 100\nkey Enter\nwait 300\nshot first.png\nkey y\nwait 300");
    const std::string question = "Subor NONAME.TRP uz na disku je, prepisat? ";
    // The comparison itself is checked against exists, so the question must appear in one case and
    // must not in the other.
    EXPECT_EQ(MessageShown(run.Shot("first.png"), question) == question, exists);
    // In the second case the file held 3 bytes before, so 378 proves that it was replaced.
    EXPECT_EQ(FileBytes(folder.path / "NONAME.TRP").size(), 378u);
  }
}

TEST(SaveDialog, AFolderThatCannotBeWrittenLeavesTheTripUnsavedUnderItsOldName) {
  EditorFolder folder;
  // The folder nikde does not exist, which makes the write fail. The quick save belongs to the
  // same run, so failed.png shows the state before it, while the files are looked at after both.
  EditorRun run = RunEditing(folder, DrawOneSegment() + SaveAs("nikde/mapa") + "shot failed.png\n"
                                         "key F6\nwait 100\nshot quick.png");
  const ScreenShot& shot = run.Shot("failed.png");
  const std::string message = "Subor NIKDE/MAPA.TRP sa nepodarilo ulozit!";
  EXPECT_EQ(MessageShown(shot, message + "    "), message + "    ") << "and no size after it";
  EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
  EXPECT_EQ(FileNameShown(shot, "NONAME.TRP"), "File_Name:NONAME.TRP");
  EXPECT_FALSE(fs::exists(folder.path / "nikde"));
  // A quick save afterwards goes to the name the trip had.
  EXPECT_EQ(FileBytes(folder.path / "NONAME.TRP").size(), 387u);
  // The successful quick save sets the flag that the failed one left at 0, so the failure does not
  // stand in the way of later saves.
  EXPECT_EQ(StatusField(run.Shot("quick.png"), 380, 7), "Saved:1");
}

}  // namespace
