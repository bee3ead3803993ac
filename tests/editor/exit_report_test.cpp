// The report the editor writes on the text screen when it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"

namespace {

// Runs the whole editor with key scripts and compares the tail of its text output with the lines
// expected at exit. One test ends a new trip that was never written to disk; the other writes a
// trip file, loads it from the start screen and quits. Only as many last lines as are expected get
// compared, so earlier output does not matter.
const std::string kRule = "-------------------------------------------------------------";

TEST(ExitReport, NeverSavedTripReportsItsMissingFile) {
  struct Case {
    const char* name;
    std::string body;
    const char* saved;
    const char* elements;
  };
  // The count includes the origin element, so an untouched trip reports 1 and one drawn segment
  // makes it 2. Drawing also turns the saved answer from "ano" to "NIE!".
  const Case cases[] = {
      {"nothing done", "", "subor bol nakoniec ulozeny: ano", "suradnic (T_cislo): 1"},
      {"one segment drawn", "key Space\nwait 300\n" + MoveBy(40, 0), "subor bol nakoniec ulozeny: NIE!",
       "suradnic (T_cislo): 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, c.body);
    const std::vector<std::string> expected = {
        "",
        "TRAKO 0.1 beta testovacia verzia",
        "",
        "",
        kRule,
        "subor: NONAME.TRP, -0.00 KB",
        c.saved,
        c.elements,
        "poznamok (P_Cislo): 0",
        "pocet Kilometrov (Km): 0",
        "Popis suboru [20]: ",
        "sprievodny Text [200]: ",
        "Datum konamia vyletu: 17. 5.2024",
    };
    EXPECT_EQ(run.LastLines(expected.size()), expected) << run.run.out;
  }
}

TEST(ExitReport, LoadedTripWithNotesListsThemInOrderWithItsDetails) {
  EditorFolder folder;
  TripDocument trip;
  trip.backgroundName = "TEST.EXE";
  // Four elements are the origin at index 1, left at its defaults, and the three segments set
  // below.
  trip.segmentCount = 4;
  trip.track[2] = TrackSegment{100, 400, 300, 300, 224};
  trip.track[3] = TrackSegment{400, 400, 300, 350, 224};
  trip.track[4] = TrackSegment{400, 100, 350, 350, 224};
  trip.noteCount = 2;
  trip.notes[1] = Note{150, 296, 253, std::string_view("Start"), 1};
  trip.notes[2] = Note{250, 296, 253, std::string_view("Obed pri\rjazere"), 3};
  trip.distanceKm = 42;
  trip.description = "Okolo jazera";
  trip.text = "Pekny den";
  // Year, month, day: the report turns them round to "5. 3.1997", with the month padded to two
  // places. Day and month differ, so swapping them would fail the test.
  trip.tripDate = TripDate{1997, 3, 5};
  WriteTrip(folder.path, "JAZERO.TRP", trip);
  EditorRun run = RunEditor(folder, "wait 100\nkey l\nwait 100\nkey Enter\nwait 500\nkey ctrl+F10\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  // Header, filler and four elements end at 405; the notes start at 420.
  const std::vector<std::string> expected = {
      kRule,
      "subor: JAZERO.TRP, 0.53 KB",
      "subor bol nakoniec ulozeny: ano",
      "suradnic (T_cislo): 4",
      "poznamok (P_Cislo): 2",
      "1. p. Text: Start",
      // The note's line separator is written as it is.
      "2. p. Text: Obed pri\rjazere",
      "pocet Kilometrov (Km): 42",
      "Popis suboru [20]: Okolo jazera",
      "sprievodny Text [200]: Pekny den",
      "Datum konamia vyletu: 5. 3.1997",
  };
  EXPECT_EQ(run.LastLines(expected.size()), expected) << run.run.out;
}

}  // namespace
