// What the player's tests share: a program folder with a plain background
// picture and trips made by code, the player run on a script with shots, and
// readers of the marker and the status line on a shot.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/scenario.h"

// The colour the plain background program paints the whole screen with.
constexpr int kPlainColour = 7;

// What the player writes on the text screen: its banner, the check of its
// two component files passed, and its closing lines; and parts of the
// output one after the other.
extern const std::vector<std::string> kBanner;
extern const std::vector<std::string> kChecksPassed;
extern const std::vector<std::string> kClosingLines;
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts);

// Writes NAME, a background program that fills the screen with one colour.
void WritePlainBackground(const std::filesystem::path& folder, const std::string& name, int colour);

// A trip on "PLAIN.EXE" with `count` track elements: the origin element,
// then element k (2..count) from (40 + 12 (k mod 75), 100 + 3 k) to 8
// pixels right of it, in colour 224, so every element starts at a place of
// its own; meant for up to 200 elements. Dated 3 March 1997.
TripDocument RowTrip(int count);
int ElementX(int k);
int ElementY(int k);

// A fresh copy of the program folder with PLAIN.EXE and the trip as T.TRP
// as its only trip file.
struct PlayerFolder {
  TestFolder folder;
  explicit PlayerFolder(const TripDocument& trip);
};

// Runs the player in the folder: Enter chooses the trip, a short wait lets
// the playback start, then the body; Ctrl-F10 ends it. Shots as in
// RunScenario.
ScenarioRun PlayScript(const PlayerFolder& folder, const std::string& body, const std::vector<std::string>& shots);
// The same in a folder of its own.
ScenarioRun Play(const TripDocument& trip, const std::string& body, const std::vector<std::string>& shots);

// "shot NAME1.png" .. "shot NAMEn.png" lines, one a poll, and their names.
std::string ShotLines(const std::string& prefix, int count);
std::vector<std::string> ShotNames(const std::string& prefix, int count);

// The marker's place read off its rulers: the bottom ruler is the first
// colour 250 on the screen's last row, the left one the first colour 250 in
// column 10 outside the message bar (a ring at the origin crosses that column
// lower down). -1 when a ruler is not there.
struct MarkerPlace {
  int x = -1;
  int y = -1;
  bool operator==(const MarkerPlace&) const = default;
};
MarkerPlace MarkerOnShot(const ScreenShot& shot);
// The element of RowTrip whose start point the marker stands on (1 for the
// origin), 0 when it stands on none.
int ElementOfMarker(const ScreenShot& shot, int count);

// Whether the status line's text stands at its place in white.
bool StatusShows(const ScreenShot& shot, int x, const std::string& text);
std::string StatusAt(const ScreenShot& shot, int x, int length);
