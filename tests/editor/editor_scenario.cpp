#include "tests/editor/editor_scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/bitmap_font.h"
#include "support/trip/trip_file.h"

namespace fs = std::filesystem;

const char kNewTripOnTestPicture[] = "wait 100\nkey n\nwait 100\nkey Enter\nwait 300\n";

uint8_t BandColour(int x, int y) { return static_cast<uint8_t>(100 + (x / 32 + y / 32) % 50); }

bool IsPictureColour(int colour) { return colour >= kFirstPictureColour && colour <= kLastPictureColour; }

void WritePicture(const fs::path& folder, const std::string& name, const PictureColours& colours) {
  std::string program =
      "# \xff test picture\n"
      "exec dd if=\"$0\" of=\"$TRAK_SCREEN\" bs=4096 skip=1 count=192 conv=notrunc 2>/dev/null\n";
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
  static const ScreenShot kNone;
  auto found = shots.find(name);
  if (found == shots.end()) {
    ADD_FAILURE() << "no shot " << name;
    return kNone;
  }
  return found->second;
}

EditorRun RunEditor(const TestFolder& folder, const std::string& script, std::vector<EnvSetting> env) {
  std::vector<std::string> names;
  std::string mapped;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("shot ", 0) == 0) {
      names.push_back(line.substr(5));
      line = "shot " + (folder.root / names.back()).string();
    }
    mapped += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  bool clockSet = false;
  for (const EnvSetting& setting : env) clockSet = clockSet || setting.name == "TRAK_CLOCK";
  if (!clockSet) env.push_back({"TRAK_CLOCK", "2024-05-17 09:05:00"});

  EditorRun result;
  result.run = RunHeadless(folder, "TRAKO.EXE", mapped, env);
  for (const std::string& name : names) {
    ScreenShot shot;
    std::string why;
    if (ReadScreenShot((folder.root / name).string(), &shot, &why)) {
      result.shots[name] = shot;
    } else {
      ADD_FAILURE() << why << "\n" << result.run.out << result.run.err;
    }
  }
  return result;
}

EditorRun RunEditing(const TestFolder& folder, const std::string& body, std::vector<EnvSetting> env) {
  EditorRun result = RunEditor(folder, kNewTripOnTestPicture + body + "\nkey ctrl+F10\n", std::move(env));
  EXPECT_EQ(result.run.exitCode, 0) << result.run.out << result.run.err;
  return result;
}

namespace {

// The mickeys that move the driver by at least that many pixels at ratio 30.
int MickeysFor(int pixels) {
  const int magnitude = (std::abs(pixels) * 30 + 7) / 8;
  return pixels < 0 ? -magnitude : magnitude;
}

}  // namespace

std::string MoveBy(int dx, int dy) {
  return "move " + std::to_string(MickeysFor(dx)) + " " + std::to_string(MickeysFor(dy)) + "\nwait 50\n";
}

namespace {

bool CellIs(const ScreenShot& shot, int left, int top, int colour, uint8_t code) {
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const int x = left + column;
      const int y = top + row;
      const bool lit = x >= 0 && y >= 0 && x < shot.width && y < shot.height && shot.At(x, y) == colour;
      if (lit != BitmapGlyphPixel(code, column, row)) return false;
    }
  return true;
}

}  // namespace

std::string ReadText(const ScreenShot& shot, int x, int y, int length, int colour) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int left = x + 8 * i;
    char found = '?';
    if (CellIs(shot, left, y, colour, ' ')) {
      found = ' ';
    } else {
      for (int code = 1; code < 256; ++code)
        if (CellIs(shot, left, y, colour, static_cast<uint8_t>(code))) {
          found = static_cast<char>(code);
          break;
        }
    }
    text += found;
  }
  return text;
}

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
  return ReadText(shot, 5 + 32, 20, static_cast<int>(expected.size()), 250);
}

std::string StatusField(const ScreenShot& shot, int x, int length, int colour) {
  return ReadText(shot, x, 10, length, colour);
}

void WriteTrip(const fs::path& folder, const std::string& name, const TripDocument& trip) {
  ASSERT_TRUE(WriteTripFile(trip, (folder / name).string()));
}
