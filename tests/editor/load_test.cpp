// Loading a trip: from the start screen and with L and F3 on the editing
// screen, over the trip's own picture, with its route and its notes each
// drawn after the element it is anchored to; a trip naming a missing
// picture, and damaged trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/trip/trip_file.h"
#include "tests/editor/editor_scenario.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/shot_box.h"

namespace fs = std::filesystem;

namespace {

TEST(Load, SampleTripOpensFromTheStartScreenOverItsPictureWithRouteAndNotes) {
  TestFolder folder;  // the program folder as built, with its sample trip
  EditorRun run = RunEditor(folder, "wait 100\nkey l\nwait 100\nshot list.png\nkey Enter\nwait 500\n"
                                    "shot loaded.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  const ScreenShot& list = run.Shot("list.png");
  EXPECT_EQ(ReadTextAt(list, 76, 200, 16, 157), "-->vylet.trp    ");

  const ScreenShot& shot = run.Shot("loaded.png");
  EXPECT_EQ(StatusField(shot, 720, 19, 237), "File_Name:VYLET.TRP");
  EXPECT_EQ(StatusField(shot, 520, 11), "T_Cislo:177");
  EXPECT_EQ(StatusField(shot, 630, 9), "P_Cislo:2");
  EXPECT_EQ(ReadTextAt(shot, 10, 30, 29, 55), "[K] pocet Kilometrov (Km): 42");
  EXPECT_EQ(ReadTextAt(shot, 10 + 8 * 52, 30, 45, 55), "[D] Datum konania vyletu: Nedela - 14. 6.2026");
  EXPECT_EQ(ReadTextAt(shot, 10, 40, 59, 55), "[P] Popis obsahu suboru (maximalne 20 znakov): Okolo jazera");
  // The route in its colour through its waypoints, the notes one character
  // right of where they were placed, in their colour.
  for (auto [x, y] : {std::pair{180, 572}, {440, 632}, {485, 172}, {820, 285}})
    EXPECT_EQ(shot.At(x, y), 224) << x << ", " << y;
  EXPECT_EQ(ReadTextAt(shot, 158, 540, 5, 253), "Start");
  EXPECT_EQ(ReadTextAt(shot, 158, 549, 5, 253), "Domov");
  EXPECT_EQ(ReadTextAt(shot, 238, 470, 8, 253), "Obed pri");
  EXPECT_EQ(ReadTextAt(shot, 238, 479, 6, 253), "jazere");
}

// A trip over OTHER.EXE (all colour 120) with a route of three segments:
// a note anchored to the origin element lies under segment 2, one anchored to
// segment 2 lies over it, one anchored to segment 3 over that, and one
// anchored beyond the track is never drawn.
TripDocument NotesTrip() {
  TripDocument trip;
  trip.backgroundName = "OTHER.EXE";
  trip.segmentCount = 4;
  trip.track[2] = TrackSegment{100, 400, 300, 300, 224};
  trip.track[3] = TrackSegment{400, 400, 300, 350, 224};
  trip.track[4] = TrackSegment{400, 100, 350, 350, 224};
  auto note = [](int16_t x, int16_t y, const char* text, int32_t anchor) {
    Note n;
    n.x = x;
    n.y = y;
    n.colour = 253;
    n.text = text;
    n.anchor = anchor;
    return n;
  };
  trip.noteCount = 4;
  trip.notes[1] = note(150, 296, "AAAA", 1);
  trip.notes[2] = note(250, 296, "BBBB", 2);
  trip.notes[3] = note(150, 400, "CCCC", 99);
  trip.notes[4] = note(380, 310, "DDDD", 3);
  trip.distanceKm = 7;
  trip.tripDate = TripDate{1997, 5, 3};
  trip.description = "Tri useky";
  return trip;
}

TEST(Load, LAndF3ReplaceTheTripAndShowItOverItsOwnPictureWithTheNotesAfterTheirSegments) {
  for (const char* key : {"l", "F3"}) {
    SCOPED_TRACE(key);
    EditorFolder folder;
    WritePicture(folder.path, "OTHER.EXE", [](int, int) { return uint8_t{120}; });
    WriteTrip(folder.path, "TRI.TRP", NotesTrip());
    EditorRun run = RunEditing(folder, "key Space\nwait 300\n" + MoveBy(40, 0) + "key " + key +
                                           "\nwait 100\nkey Enter\nwait 500\nshot loaded.png");
    const ScreenShot& shot = run.Shot("loaded.png");
    const std::string loaded = "TRI.TRP je stastlivo nacitany";
    EXPECT_EQ(MessageShown(shot, loaded), loaded);
    EXPECT_EQ(StatusField(shot, 720, 17, 237), "File_Name:TRI.TRP");
    EXPECT_EQ(StatusField(shot, 520, 9), "T_Cislo:4") << "the drawn segment is gone with the old trip";
    EXPECT_EQ(StatusField(shot, 380, 7), "Saved:0") << "a load keeps the saved flag";
    EXPECT_EQ(shot.At(700, 500), 120) << "the loaded trip's own picture";
    EXPECT_EQ(ReadTextAt(shot, 10 + 8 * 51, 30, 44, 55), "[D] Datum konania vyletu: Sobota - 3. 5.1997");
    // Segment 2 (y 299..301) runs over the note anchored to the origin
    // element and under the one anchored to it.
    EXPECT_EQ(ReadTextAt(shot, 258, 296, 4, 253), "BBBB");
    EXPECT_NE(ReadTextAt(shot, 158, 296, 4, 253), "AAAA");
    EXPECT_GT(CountOfColour(shot, 253, 158, 296, 189, 303), 20) << "AAAA was drawn";
    EXPECT_EQ(shot.At(170, 300), 224);
    EXPECT_EQ(CountOfColour(shot, 253, 158, 296, 189, 298) + CountOfColour(shot, 253, 158, 302, 189, 303),
              CountOfColour(shot, 253, 158, 296, 189, 303))
        << "of AAAA only what lies off the line shows";
    EXPECT_EQ(ReadTextAt(shot, 388, 310, 4, 253), "DDDD") << "over segment 3, to which it is anchored";
    EXPECT_EQ(CountOfColour(shot, 253, 150, 400, 200, 420), 0) << "a note anchored beyond the track";
  }
}

TEST(Load, EscInTheTripListRepaintsTheOpenTrip) {
  EditorFolder folder;
  WriteTrip(folder.path, "TRI.TRP", NotesTrip());
  EditorRun run = RunEditing(folder, "key l\nwait 100\nshot list.png\nkey Esc\nwait 300\nshot back.png");
  EXPECT_EQ(ReadTextAt(run.Shot("list.png"), 76, 200, 10, 157), "-->tri.trp");
  const ScreenShot& back = run.Shot("back.png");
  const std::string escaped = "ESC stlacene, prerusenie";
  EXPECT_EQ(MessageShown(back, escaped), escaped);
  EXPECT_EQ(back.At(200, 200), BandColour(200, 200)) << "the list is gone, the picture is back";
  EXPECT_EQ(StatusField(back, 720, 20, 237), "File_Name:NONAME.TRP");
}

TEST(Load, MoreThanThirtyTripsScrollInTheListAndTheLastOneLoads) {
  // T01.TRP .. T35.TRP over TEST.EXE, each described by its number, written
  // in an order that is not that of their names (1, 14, 27, 5, 18, ...).
  EditorFolder folder;
  const auto number = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int k = 0; k < 35; ++k) {
    const int n = k * 13 % 35 + 1;
    TripDocument trip;
    trip.backgroundName = "TEST.EXE";
    trip.description = "Trasa " + number(n);
    WriteTrip(folder.path, "T" + number(n) + ".TRP", trip);
  }
  std::string downs;
  for (int i = 1; i < 35; ++i) downs += "key Down\n";
  EditorRun run = RunEditor(folder, "wait 100\nkey l\nwait 100\nshot list.png\n" + downs +
                                        "wait 50\nshot last.png\nkey Enter\nwait 500\nshot loaded.png\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  // The first 30 by name, the first one chosen; nothing below them.
  const ScreenShot& list = run.Shot("list.png");
  EXPECT_EQ(ReadTextAt(list, 76, 200, 10, 157), "-->t01.trp");
  for (int row = 2; row <= 30; ++row)
    EXPECT_EQ(ReadTextAt(list, 100, 190 + 10 * row, 7, 255), "t" + number(row) + ".trp") << "row " << row;
  EXPECT_EQ(ReadTextAt(list, 100, 500, 7, 255), "       ");
  // Down on the last row scrolled the list: T06 on top, T35 chosen on the last row.
  const ScreenShot& last = run.Shot("last.png");
  for (int row = 1; row <= 29; ++row)
    EXPECT_EQ(ReadTextAt(last, 76, 190 + 10 * row, 10, 255), "   t" + number(row + 5) + ".trp") << "row " << row;
  EXPECT_EQ(ReadTextAt(last, 76, 490, 10, 157), "-->t35.trp");
  const std::string question = "Vyberas si T35.TRP     ?   ENTER - ano,   ESC - zrusit,   sipky - ina volba";
  EXPECT_EQ(MessageShown(last, question), question);

  const ScreenShot& loaded = run.Shot("loaded.png");
  EXPECT_EQ(StatusField(loaded, 720, 17, 237), "File_Name:T35.TRP");
  EXPECT_EQ(ReadTextAt(loaded, 10, 40, 55, 55), "[P] Popis obsahu suboru (maximalne 20 znakov): Trasa 35");
}

TEST(Load, TripNamingAMissingPictureEndsTheEditor) {
  EditorFolder folder;
  TripDocument trip = NotesTrip();
  trip.backgroundName = "NEMA.EXE";
  WriteTrip(folder.path, "NEMA.TRP", trip);
  EditorRun run = RunEditor(folder, "wait 100\nkey l\nwait 100\nkey Enter\nwait 300\n");
  EXPECT_EQ(run.run.exitCode, 255) << run.run.err;
  EXPECT_EQ(run.LastLines(3),
            (std::vector<std::string>{"", "FATAL ERROR: subor NEMA.EXE sa nenachadza na disku  !!!", ""}));
}

std::string PadTo10(std::string text) {
  text.resize(10, ' ');
  return text;
}

void PutU32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(Load, DamagedTripsLoadWithoutACrash) {
  struct Case {
    const char* name;
    uint32_t segmentCount;  // stored in the header of NotesTrip's file
    uint32_t noteCount;
    std::size_t cutTo;      // the file's length, 0 for as written
    const char* segments;   // T_Cislo as shown afterwards
    const char* notes;
  };
  const Case cases[] = {
      // The whole file after the header, filler and notes too, read as elements.
      {"counts far beyond the file", 4000, 50, 0, "T_Cislo:32", "P_Cislo:0"},
      {"counts beyond the capacities", 0x1FFFF, 0x1FF, 0, "T_Cislo:32", "P_Cislo:0"},
      {"cut inside the track", 4, 4, 369 + 2 * 9 + 5, "T_Cislo:2", "P_Cislo:0"},
      {"no track at all", 0, 4, 0, "T_Cislo:1", "P_Cislo:4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    WritePicture(folder.path, "OTHER.EXE", [](int, int) { return uint8_t{120}; });
    WriteTrip(folder.path, "ZLY.TRP", NotesTrip());
    std::string bytes = FileBytes(folder.path / "ZLY.TRP");
    PutU32(bytes, 101, c.segmentCount);
    PutU32(bytes, 105, c.noteCount);
    if (c.cutTo != 0) bytes.resize(c.cutTo);
    std::ofstream(folder.path / "ZLY.TRP", std::ios::binary | std::ios::trunc) << bytes;
    EditorRun run =
        RunEditor(folder, "wait 100\nkey l\nwait 100\nkey Enter\nwait 500\nshot loaded.png\nkey ctrl+F10\n");
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(StatusField(run.Shot("loaded.png"), 520, 10), PadTo10(c.segments));
    EXPECT_EQ(StatusField(run.Shot("loaded.png"), 630, 9), c.notes);
  }
}

}  // namespace
