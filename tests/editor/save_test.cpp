// Saving: the quick save of F6, and the save dialog of F2 and S with its
// name, its list, its cancel and its question before a file is replaced; a
// file that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/editor/editor_scenario.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The background name as the file stores it: a length byte at 351, then
// the name.
std::string StoredBackground(const std::string& bytes) {
  if (bytes.size() < 364) return "(short file)";
  return bytes.substr(352, static_cast<unsigned char>(bytes[351]));
}

// One segment drawn: drawing on, a move of 40 pixels right, drawing off.
std::string DrawOneSegment() { return "key Space\nwait 300\n" + MoveBy(40, 0) + "key Space\nwait 300\n"; }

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
  std::ofstream(folder.path / "NONAME.TRP", std::ios::binary) << std::string(1000, 'x');
  EditorRun run = RunEditing(folder, DrawOneSegment() + "shot drawn.png\nkey F6\nwait 100\nshot saved.png");
  EXPECT_EQ(StatusField(run.Shot("drawn.png"), 380, 7), "Saved:0");
  const std::string bytes = FileBytes(folder.path / "NONAME.TRP");
  // The header, the filler and two elements (369 + 18 bytes): the origin
  // element and the segment from the cursor's start 40 pixels right.
  ASSERT_EQ(bytes.size(), 387u);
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
    void (*prepare)(const fs::path& file);
  };
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& file) {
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
    EXPECT_EQ(MessageShown(shot, message + "    "), message + "    ") << "and no size after it";
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0");
    if (fs::is_regular_file(file)) EXPECT_EQ(FileBytes(file), "old content");
    const std::vector<std::string> lines = run.OutLines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[lines.size() - 7], "subor bol nakoniec ulozeny: NIE!");
  }
}

}  // namespace
