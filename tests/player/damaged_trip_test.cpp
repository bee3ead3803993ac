// Damaged trips: counts beyond the file, notes past the track, tracks of one
// element or none. The player replays them without reading past the counts
// and keeps reading keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input_source.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "player/playback.h"
#include "player/player_state.h"
#include "support/trip/trip_file.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/live_shot.h"
#include "tests/harness/screen_text.h"
#include "tests/harness/temp_folder.h"
#include "tests/player/player_fixtures.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void PutInt32(std::string& bytes, std::size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The trip file with its stored segment and note counts replaced.
void WriteWithCounts(const fs::path& path, int32_t segments, int32_t notes) {
  std::string bytes = FileBytes(path);
  PutInt32(bytes, 101, segments);
  PutInt32(bytes, 105, notes);
  WriteBytes(path, bytes);
}

struct Case {
  std::string name;
  int elements;  // in the file
  int32_t storedSegments;
  int32_t storedNotes;
  std::string shownCount;  // "/N" as the status line shows the count
};

TEST(DamagedTrip, ReplaysWhatTheFileHoldsAndKeepsReadingKeys) {
  const Case cases[] = {
      // The reader keeps the whole elements the file holds, the note's bytes
      // after the track included: 19 of them.
      {"track count beyond the file", 10, 100, 0, "/19"},
      {"note count beyond the file", 10, 10, 40, "/10"},
      {"track count 0", 10, 0, 0, "/1"},
      {"negative counts", 10, -5, -1, "/19"},
      {"only the origin element", 1, 1, 0, "/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TripDocument trip = RowTrip(c.elements);
    trip.notes[1] = Note{300, 500, 100, std::string_view("Tu"), 2};
    trip.noteCount = 1;
    PlayerFolder folder(trip);
    WriteWithCounts(folder.folder.path / "T.TRP", c.storedSegments, c.storedNotes);
    // Walk for a while, then the keys: Space pauses and shows the status
    // line, Esc goes back to the list, Esc there leaves.
    ScenarioRun scenario = RunScenario(folder.folder, "TRAKPL.EXE",
                                       "key Enter\nwait 400\nkey Space\nwait 100\nshot s.png\nkey Esc\nwait 100\n"
                                       "shot list.png\nkey Esc\n",
                                       {"s.png", "list.png"});
    EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.err;
    EXPECT_FALSE(scenario.run.hung);
    const ScreenShot& shot = scenario.shots.at(0);
    EXPECT_TRUE(StatusShows(shot, 360, "Step: 0.00")) << StatusAt(shot, 360, 10);
    std::string cislo = StatusAt(shot, 110, 12);
    EXPECT_NE(cislo.find(c.shownCount + " "), std::string::npos) << cislo;
    EXPECT_TRUE(TextShownAt(scenario.shots.at(1), 100, 200, "t.trp", 253));
  }
}

// The playback driven in this process on a document no file can give: a
// track of no elements at all.
class EmptyTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The redraw draws the player's icons from the current directory.
    for (const char* icon : {"TRAKPL_A.DAT", "TRAKPL_B.DAT"}) fs::copy_file(ProgramFolder() / icon, folder_.path / icon);
    fs::current_path(folder_.path);
    std::string whyNot;
    ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  }
  void TearDown() override {
    CloseDisplay();
    CloseScreen();
    DropTypedKeys();
    fs::current_path(before_);
  }
  // Opens the headless input with these script lines.
  void Keys(const std::string& lines) {
    const fs::path path = folder_.path / "keys.script";
    std::ofstream(path) << lines;
    setenv("TRAK_HEADLESS", "1", 1);
    setenv("TRAK_SCRIPT", path.c_str(), 1);
    std::string whyNot;
    ASSERT_TRUE(OpenDisplay("test", &whyNot)) << whyNot;
  }

  fs::path before_ = fs::current_path();
  TempFolder folder_;
};

TEST_F(EmptyTrackTest, StandsStillShowsNoElementAndReadsKeys) {
  InitPlayerState();
  trip = TripDocument{};
  trip.segmentCount = 0;
  trip.fileName = "T.TRP";
  trip.tripDate = {1997, 3, 3};
  // Every note anchored somewhere; none may be drawn or read as an element.
  for (int k = 1; k <= kMaxNotes; ++k) trip.notes[k] = Note{300, 500, 100, std::string_view("N"), k - 1};
  trip.noteCount = kMaxNotes;
  Keys("wait 100\nkey +\nwait 100\nkey 5\nwait 100\nkey Right\nwait 100\nkey Esc\n");
  Playback();
  EXPECT_TRUE(player.stopRequested);
  ScreenShot shot = ShotOfScreen();
  EXPECT_TRUE(StatusShows(shot, 110, "Cislo:0/0 ")) << StatusAt(shot, 110, 10);
  EXPECT_TRUE(StatusShows(shot, 230, "Progress:  0%")) << StatusAt(shot, 230, 13);
  EXPECT_TRUE(StatusShows(shot, 360, "Step: 2.00")) << StatusAt(shot, 360, 10);
  int notePixels = 0;
  for (int y = 495; y < 515; ++y)
    for (int x = 300; x < 330; ++x) notePixels += shot.At(x, y) == 100;
  EXPECT_EQ(notePixels, 0);
}

}  // namespace
