// What the editor's scenario tests share: a copy of the program folder with
// pictures made by code, the editor run headless on a script with its screen
// shots read back, and readers of the 8 x 8 text on a shot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/screen_text.h"

// The colours the test pictures use stay in 100..149: none of them is a
// colour of the editor's furniture, the cursor or its rulers.
using PictureColours = std::function<uint8_t(int x, int y)>;

// The test picture of most tests: diagonal bands of 32 x 32 squares, one
// colour number up from square to square.
constexpr int kFirstPictureColour = 100;
constexpr int kLastPictureColour = 149;
bool IsPictureColour(int colour);
uint8_t BandColour(int x, int y);

// Writes NAME as a background program that paints the picture: a shell
// script marked with 255 in its third byte that copies the pixels after its
// first 4096 bytes onto the shared screen.
void WritePicture(const std::filesystem::path& folder, const std::string& name, const PictureColours& colours);

// Removes the sample pictures and trips from the folder: the tests put in
// what they need.
void RemoveSamples(const std::filesystem::path& folder);

// A folder holding the editor and its data, the picture TEST.EXE (bands) and
// no other picture or trip.
struct EditorFolder : TestFolder {
  EditorFolder();
};

struct EditorRun {
  ProgramRun run;
  std::map<std::string, ScreenShot> shots;  // by the name given in the script
  bool ended = false;                       // endShot holds the screen as the editor left it
  ScreenShot endShot;
  const ScreenShot& Shot(const std::string& name) const;
  std::vector<std::string> OutLines() const { return run.OutLines(); }
  // The last count lines of standard output (all of them when fewer).
  std::vector<std::string> LastLines(std::size_t count) const;
};

// The lines that bring the editor from its start screen onto TEST.EXE with
// a new trip (N, then Enter on the only picture).
std::string NewTripOnTestPicture();

// Runs TRAKO.EXE in the folder on the script; "shot NAME" lines save into
// the test's own folder and are read back. The virtual clock starts at
// 2024-05-17 09:05:00 (a Friday) unless env sets TRAK_CLOCK.
EditorRun RunEditor(const TestFolder& folder, const std::string& script, std::vector<EnvSetting> env = {});

// Runs the editor on a new trip over TEST.EXE: the body, then Ctrl-F10.
EditorRun RunEditing(const TestFolder& folder, const std::string& body, std::vector<EnvSetting> env = {});

// The relative mouse motion that moves the cursor by (dx, dy) pixels at the
// starting mouse ratio 30 (8 pixels for every 30 mickeys), and a wait for
// the editor to follow.
std::string MoveBy(int dx, int dy);

// Every pixel of the text's glyphs at (x, y) has the colour; other pixels of
// the cells may have it too (text written twice, or over itself).
bool GlyphsShown(const ScreenShot& shot, int x, int y, const std::string& text, int colour);

// The message bar's text after "--- " in colour 250, as many characters as
// the expected text has: EXPECT_EQ(MessageShown(shot, text), text).
std::string MessageShown(const ScreenShot& shot, const std::string& expected);

// The status line's field at x, as many characters as the length, in
// colour 255 (the file name's field is colour 237).
std::string StatusField(const ScreenShot& shot, int x, int length, int colour = 255);

// Where the cursor stands, read off its rulers in the ring's colour (250,
// or 224 while drawing is on): the bottom ruler is the only thing in that
// colour on the screen's last row, the left ruler the only one in column 8
// below the message bar (the digits under it stand in columns 0..7). -1 for
// a ruler that is not there.
struct CursorPlace {
  int x = -1;
  int y = -1;
  bool operator==(const CursorPlace&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CursorPlace& place);
CursorPlace CursorOnScreen(const ScreenShot& shot, int ringColour = 250);

// The pixels of the 60 x 40 icon at (left, top) that are not what its file
// gives, 60 columns of 40 codes: code 0 black, code 2 gold (179), any other
// code white (255). A file shorter than 2400 bytes counts as all wrong.
int IconMismatches(const ScreenShot& shot, const std::filesystem::path& file, int left, int top);

// Writes a trip file into the folder.
void WriteTrip(const std::filesystem::path& folder, const std::string& name, const TripDocument& trip);
