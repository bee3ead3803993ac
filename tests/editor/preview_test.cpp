// Preview (Z): passes over a fresh picture with the progress on the message
// bar and the notes after their elements, until a key; then the screen and
// the cursor as they were, and drawing goes on from where it stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"
#include "tests/harness/file_bytes.h"

namespace {

const char kProgressStart[] = "Preview..., Stlac ESC - prerusenie       Progress ";

// A trip over TEST.EXE whose drawn segments are short horizontal strokes in
// colour 224, stroke k (element k + 1) at y 100 + 40 k from x 200 to 260.
TripDocument StrokesTrip(int strokes) {
  TripDocument trip;
  trip.backgroundName = "TEST.EXE";
  trip.segmentCount = static_cast<uint16_t>(1 + strokes);
  for (int k = 1; k <= strokes; ++k) {
    const int16_t y = static_cast<int16_t>(100 + 40 * k);
    trip.track[k + 1] = TrackSegment{200, 260, y, y, 224};
  }
  return trip;
}

bool StrokeShown(const ScreenShot& shot, int k) { return shot.At(230, 100 + 40 * k) == 224; }

// The editor on the trip loaded from the start screen, Z pressed, a shot at
// each of the next polls (each step of the replay polls the keyboard once),
// then Esc and a shot of what follows.
struct PreviewRun {
  EditorRun run;
  std::vector<std::string> shotNames;
};

PreviewRun RunPreview(const TestFolder& folder, int polls, const std::string& beforeZ = "") {
  PreviewRun result;
  std::string script = "wait 100\nkey l\nwait 100\nkey Enter\nwait 500\n" + beforeZ + "key z\n";
  for (int i = 0; i < polls; ++i) {
    result.shotNames.push_back("poll" + std::to_string(i) + ".png");
    script += "shot " + result.shotNames.back() + "\n";
  }
  script += "key Esc\nwait 500\nshot after.png\nkey ctrl+F10\n";
  result.run = RunEditor(folder, script);
  EXPECT_EQ(result.run.run.exitCode, 0) << result.run.run.err;
  return result;
}

// The progress figures ("  n" in 3 characters) on the shots that show the
// replay's message, a figure shown on several shots in a row counted once.
std::vector<std::string> ProgressFigures(const PreviewRun& preview) {
  const std::string start = kProgressStart;
  std::vector<std::string> figures;
  for (const std::string& name : preview.shotNames) {
    const std::string shown = MessageShown(preview.run.Shot(name), start + "100%");
    if (shown.substr(0, start.size()) != start || shown.back() != '%') continue;
    const std::string figure = shown.substr(start.size(), 3);
    if (figures.empty() || figures.back() != figure) figures.push_back(figure);
  }
  return figures;
}

TEST(Preview, EmptyTrackIsRefused) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key z\nwait 100\nshot refused.png");
  const std::string refused = "Vela si toho este neurobil, nieje co pozerat.";
  EXPECT_EQ(MessageShown(run.Shot("refused.png"), refused), refused);
}

TEST(Preview, ProgressOfEachStepAndPassesThatStartOver) {
  struct Case {
    int strokes;
    std::vector<std::string> figures;  // two passes
  };
  const Case cases[] = {
      {1, {" 50", "100", " 50", "100"}},
      {2, {" 33", " 67", "100", " 33", " 67", "100"}},
      {7, {" 13", " 25", " 38", " 50", " 63", " 75", " 88", "100", " 13", " 25", " 38", " 50", " 63", " 75", " 88",
           "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strokes);
    EditorFolder folder;
    WriteTrip(folder.path, "TAHY.TRP", StrokesTrip(c.strokes));
    PreviewRun preview = RunPreview(folder, static_cast<int>(c.figures.size()) + 6);
    std::vector<std::string> figures = ProgressFigures(preview);
    ASSERT_GE(figures.size(), c.figures.size());
    figures.resize(c.figures.size());
    EXPECT_EQ(figures, c.figures);
  }
}

TEST(Preview, EachPassPaintsThePictureAgainAndDrawsNotesRightAfterTheirElements) {
  EditorFolder folder;
  TripDocument trip = StrokesTrip(4);
  trip.noteCount = 2;
  trip.notes[1] = Note{500, 100, 253, std::string_view("AAAA"), 1};  // placed before anything was drawn
  trip.notes[2] = Note{500, 300, 253, std::string_view("DDDD"), 4};  // after the third stroke
  WriteTrip(folder.path, "TAHY.TRP", trip);
  PreviewRun preview = RunPreview(folder, 16);
  // The shot of each step, by its progress figure, first pass and second.
  std::vector<const ScreenShot*> steps;
  std::string last;
  for (const std::string& name : preview.shotNames) {
    const ScreenShot& shot = preview.run.Shot(name);
    const std::string shown = MessageShown(shot, std::string(kProgressStart) + "100%");
    if (shown.rfind(kProgressStart, 0) != 0 || shown == last) continue;
    last = shown;
    steps.push_back(&shot);
  }
  ASSERT_GE(steps.size(), 7u);  // steps 1..5 of the first pass, 1 and 2 of the next
  const std::vector<std::string> figures = {" 20", " 40", " 60", " 80", "100", " 20", " 40"};
  for (std::size_t s = 0; s < figures.size(); ++s) {
    SCOPED_TRACE("shot of step " + std::to_string(s % 5 + 1) + (s < 5 ? " of the first pass" : " of the second"));
    const ScreenShot& shot = *steps[s];
    EXPECT_EQ(MessageShown(shot, std::string(kProgressStart) + "100%"), kProgressStart + figures[s] + "%");
    const int element = static_cast<int>(s % 5) + 1;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(StrokeShown(shot, k), k + 1 <= element) << "stroke " << k;
    EXPECT_EQ(ReadTextAt(shot, 508, 100, 4, 253), "AAAA");
    EXPECT_EQ(ReadTextAt(shot, 508, 300, 4, 253) == "DDDD", element >= 4);
  }
}

TEST(Preview, AKeyEndsItWithTheWholeTrackRedrawnAndTheCursorWhereItStood) {
  EditorFolder folder;
  WriteTrip(folder.path, "TAHY.TRP", StrokesTrip(7));
  // The cursor moved away from the middle first, to (611, 423).
  PreviewRun preview = RunPreview(folder, 3, MoveBy(100, 40));
  const ScreenShot& after = preview.run.Shot("after.png");
  const std::string ended = "Preview ukoncene";
  EXPECT_EQ(MessageShown(after, ended), ended);
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(StrokeShown(after, k)) << "stroke " << k;
  EXPECT_EQ(StatusField(after, 10, 5) + " " + StatusField(after, 60, 5), "X:611 Y:423");
  EXPECT_EQ(StatusField(after, 520, 9), "T_Cislo:8");
  EXPECT_EQ(StatusField(after, 380, 7), "Saved:1");
  // The ring stands around the cursor again: its rulers on the left and
  // bottom strips show the cursor's place.
  EXPECT_EQ(after.At(611, 767), 250);
  EXPECT_EQ(after.At(8, 423), 250);
}

// The track a trip file holds, as "x FROM..TO y FROM..TO colour C" for each
// element: the segment count is the int32 at offset 101, the elements of 9
// bytes start at offset 369.
std::vector<std::string> StoredTrack(const std::string& bytes) {
  auto byteAt = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  auto int16At = [&](std::size_t at) { return static_cast<int16_t>(byteAt(at) | byteAt(at + 1) << 8); };
  if (bytes.size() < 105) return {"(no header)"};
  const uint32_t count = byteAt(101) | byteAt(102) << 8 | byteAt(103) << 16 | static_cast<uint32_t>(byteAt(104)) << 24;
  std::vector<std::string> track;
  for (uint32_t k = 0; k < count; ++k) {
    const std::size_t at = 369 + 9 * k;
    if (bytes.size() < at + 9) {
      track.push_back("(the file ends)");
      break;
    }
    track.push_back("x " + std::to_string(int16At(at)) + ".." + std::to_string(int16At(at + 2)) + " y " +
                    std::to_string(int16At(at + 4)) + ".." + std::to_string(int16At(at + 6)) + " colour " +
                    std::to_string(byteAt(at + 8)));
  }
  return track;
}

// Drawing on, a preview ended with Esc, then one more step drawn and a quick
// save: the step runs from the cursor's place before the preview, and the
// preview adds no segment of its own, whatever step it stood at.
TEST(Preview, DrawingAfterItGoesOnFromTheCursorAndTheSavedTrackHasNoStraySegment) {
  const std::string previewThenStep =
      "key z\nwait 100\nkey Esc\nwait 500\n" + MoveBy(0, 40) + "key Space\nwait 300\nkey F6\nwait 100\n";
  struct Case {
    const char* name;
    bool loaded;         // TAHY.TRP with three strokes, else a new trip
    std::string before;  // after drawing was switched on
    const char* file;
    std::vector<std::string> track;
  };
  const Case cases[] = {
      {"strokes drawn in this session", false, MoveBy(40, 0) + MoveBy(0, 40), "NONAME.TRP",
       {"x 0..0 y 0..0 colour 0", "x 511..551 y 383..383 colour 255", "x 551..551 y 383..423 colour 255",
        "x 551..551 y 423..463 colour 255"}},
      {"a loaded trip", true, "", "TAHY.TRP",
       {"x 0..0 y 0..0 colour 0", "x 200..260 y 140..140 colour 224", "x 200..260 y 180..180 colour 224",
        "x 200..260 y 220..220 colour 224", "x 511..511 y 383..423 colour 255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    const std::string drawing = "key Space\nwait 300\n" + c.before + previewThenStep;
    EditorRun run;
    if (c.loaded) {
      WriteTrip(folder.path, c.file, StrokesTrip(3));
      run = RunEditor(folder, "wait 100\nkey l\nwait 100\nkey Enter\nwait 500\n" + drawing + "key ctrl+F10\n");
    } else {
      run = RunEditing(folder, drawing);
    }
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(StoredTrack(FileBytes(folder.path / c.file)), c.track);
  }
}

}  // namespace
