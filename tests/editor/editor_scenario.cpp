/*
 * Prepares the input of an editor run and turns its screen shots into values a test can compare.
 * RunEditing puts the new-trip lines before a body and the quitting key after it, then hands the
 * script to RunEditor, which collects the shot names, fixes the clock and files the returned
 * images by name. The readers below it work on one shot at a time and report text, a position or a
 * count of wrong pixels.
 */
#include "tests/editor/editor_scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/bitmap_font.h"
#include "support/trip/trip_file.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/scenario.h"
#include "tests/harness/screen_text.h"

namespace fs = std::filesystem;

std::string NewTripOnTestPicture() { return MouseReadyWait() + kEditorNewTrip; }

// The sum of the square numbers reaches 31 + 23 = 54 on a 1024 x 768 screen, so the remainder
// keeps the colour within 100..149: (400, 400) gives 100 + 24 = 124, (1023, 767) wraps to 104.
uint8_t BandColour(int x, int y) { return static_cast<uint8_t>(100 + (x / 32 + y / 32) % 50); }

bool IsPictureColour(int colour) { return colour >= kFirstPictureColour && colour <= kLastPictureColour; }

void WritePicture(const fs::path& folder, const std::string& name, const PictureColours& colours) {
  // The shell takes the first line as a comment. With exec, dd replaces the shell, which therefore
  // never reads on into the padding and pixels; 192 blocks of 4096 bytes are exactly 1024 x 768
  // pixels.
  std::string program =
      "# \xff test picture\n"
      "exec dd if=\"$0\" of=\"$TRAK_SCREEN\" bs=4096 skip=1 count=192 conv=notrunc 2>/dev/null\n";
  // Pads the script to one dd block, so that skip=1 lands on the first pixel.
  program.resize(4096, '#');
  std::string pixels(1024 * 768, '\0');
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) pixels[y * 1024 + x] = static_cast<char>(colours(x, y));
  const fs::path path = folder / name;
  std::ofstream(path, std::ios::binary) << program << pixels;
  chmod(path.c_str(), 0755);
}

void RemoveSamples(const fs::path& folder) {
  for (const char* name : {"KRAJINA.EXE", "HORY.EXE", "VYLET.TRP"}) fs::remove(folder / name);
}

EditorFolder::EditorFolder() {
  RemoveSamples(path);
  WritePicture(path, "TEST.EXE", BandColour);
}

const ScreenShot& EditorRun::Shot(const std::string& name) const {
  // Static, so the reference returned for an unknown name stays valid after the call.
  static const ScreenShot kNone;
  auto found = shots.find(name);
  if (found == shots.end()) {
    ADD_FAILURE() << "no shot " << name;
    return kNone;
  }
  return found->second;
}

std::vector<std::string> EditorRun::LastLines(std::size_t count) const {
  std::vector<std::string> lines = OutLines();
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  return lines;
}

EditorRun RunEditor(const TestFolder& folder, const std::string& script, std::vector<EnvSetting> env) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Names are kept in script order, because the shots are matched to them by index below.
    if (line.rfind("shot ", 0) == 0) names.push_back(line.substr(5));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  bool clockSet = false;
  for (const EnvSetting& setting : env) clockSet = clockSet || setting.name == "TRAK_CLOCK";
  if (!clockSet) env.push_back({"TRAK_CLOCK", "2024-05-17 09:05:00"});

  ScenarioRun scenario = RunScenario(folder, "TRAKO.EXE", script, names, env);
  EditorRun result;
  result.run = scenario.run;
  result.ended = scenario.ended;
  result.endShot = scenario.endShot;
  // A name used twice keeps the later shot.
  for (std::size_t i = 0; i < names.size(); ++i) result.shots[names[i]] = scenario.shots[i];
  return result;
}

EditorRun RunEditing(const TestFolder& folder, const std::string& body, std::vector<EnvSetting> env) {
  // The newline before the key line lets a body end without one.
  EditorRun result = RunEditor(folder, NewTripOnTestPicture() + body + "\nkey ctrl+F10\n", std::move(env));
  EXPECT_EQ(result.run.exitCode, 0) << result.run.out << result.run.err;
  return result;
}

std::string MoveBy(int dx, int dy) { return MoveCursorScript(0, 0, dx, dy) + "wait 50\n"; }

// Unlit pixels are not checked, so a text of blanks passes anywhere.
bool GlyphsShown(const ScreenShot& shot, int x, int y, const std::string& text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (BitmapGlyphPixel(static_cast<uint8_t>(text[i]), column, row) &&
            shot.At(x + 8 * static_cast<int>(i) + column, y + row) != colour)
          return false;
  return true;
}

std::string MessageShown(const ScreenShot& shot, const std::string& expected) {
  // The four characters of "--- " take 32 pixels from x 5.
  return ReadTextAt(shot, 5 + 32, 20, static_cast<int>(expected.size()), 250);
}

std::string StatusField(const ScreenShot& shot, int x, int length, int colour) {
  return ReadTextAt(shot, x, 10, length, colour);
}

std::ostream& operator<<(std::ostream& out, const CursorPlace& place) {
  return out << "(" << place.x << ", " << place.y << ")";
}

CursorPlace CursorOnScreen(const ScreenShot& shot, int ringColour) {
  CursorPlace place;
  for (int x = 0; x < shot.width; ++x)
    if (shot.At(x, shot.height - 1) == ringColour) place.x = x;
  // Starting at row 30 skips the message text, which stands in rows 20 to 27 and may share the
  // ring's colour.
  for (int y = 30; y < shot.height; ++y)
    if (shot.At(8, y) == ringColour) place.y = y;
  return place;
}

int IconMismatches(const ScreenShot& shot, const fs::path& file, int left, int top) {
  const std::string codes = FileBytes(file);
  if (codes.size() < 2400) return 2400;
  int wrong = 0;
  for (int c = 0; c < 60; ++c)
    for (int r = 0; r < 40; ++r) {
      // Codes run down each column: column 1, row 0 is code 40.
      const uint8_t code = static_cast<uint8_t>(codes[40 * c + r]);
      wrong += shot.At(left + c, top + r) != (code == 0 ? 0 : code == 2 ? 179 : 255);
    }
  return wrong;
}

void WriteTrip(const fs::path& folder, const std::string& name, const TripDocument& trip) {
  // A failed ASSERT leaves only this function; the calling test goes on, marked as failed.
  ASSERT_TRUE(WriteTripFile(trip, (folder / name).string()));
}
