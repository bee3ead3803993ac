// What the renderer's tests share: trakrender run in a fresh copy of the
// program folder, pictures and trips made by code, the player run on the
// same trip with a shot at every poll, and comparing screens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"
#include "tests/harness/scenario.h"

// Runs trakrender in the folder with these arguments.
ProgramRun RunRender(const TestFolder& folder, const std::vector<std::string>& arguments,
                     const std::vector<EnvSetting>& env = {});

// Standard error without the progress lines of work that took longer than a
// second ("trakrender: WHAT 75%"), which a busy machine can make of any run.
std::string ErrorsBesideProgress(const ProgramRun& run);

// A background program NAME that paints these 1024 x 768 palette indices.
void WritePictureProgram(const std::filesystem::path& folder, const std::string& name,
                         const std::vector<uint8_t>& pixels);
// A busy picture: bands and stripes of many colours, so a box put back in
// the wrong place or a pixel left over shows.
std::vector<uint8_t> BusyPicture();

// A trip of `count` elements over the picture program `picture`: a zigzag
// of short strokes across the middle of the screen in colours that change
// along it, and notes anchored to some of its elements, one close enough to
// the route that the marker's box passes over it. Dated 3 March 1997.
TripDocument ZigzagTrip(int count, const std::string& picture);
// A second trip over `picture` that crosses the zigzag: the same strokes six
// rows lower, in other colours, with notes and details of its own (a shorter
// description than the zigzag's, so details left over would show). Dated
// 9 May 1998.
TripDocument CrossingTrip(int count, const std::string& picture);
void WriteTrip(const TestFolder& folder, const std::string& name, const TripDocument& trip);

// A folder with the busy picture BUSY.EXE, the zigzag A.TRP of
// kFirstElements and the trip B.TRP of kSecondElements that crosses it.
constexpr int kFirstElements = 30;
constexpr int kSecondElements = 24;
struct TwoTrips {
  TestFolder folder;
  TwoTrips();
};

// The player's screens during its first playback of the folder's only trip:
// Enter chooses it, then after waitMilliseconds one shot at each of `count`
// polls. Every shot is read back (a missing one fails the test).
std::vector<ScreenShot> PlayerScreens(const TestFolder& folder, int waitMilliseconds, int count,
                                      const std::string& keysFirst = "");

// What a picture program paints, run as the programs run it, on a screen
// file of the test's own.
std::vector<uint8_t> PaintedPicture(const TestFolder& folder, const std::string& name);

// Rows of the screen, first to last.
struct RowBand {
  int first = 0;
  int last = 0;
};
// Where the player shows the trip's details (four lines at x 10, y 30 to 60,
// on boxes) and its title line (y 740, and "F1 - Help" at y 745): the
// furniture the player draws also with its panel off.
extern const std::vector<RowBand> kDetailsAndTitleRows;

bool SameScreen(const ScreenShot& a, const ScreenShot& b);
// The same palette, and the same pixels in every row outside the bands.
bool SameOutside(const ScreenShot& a, const ScreenShot& b, const std::vector<RowBand>& bands);
// The first of the shots from `from` on that equals the screen; -1 when none.
int FindScreen(const std::vector<ScreenShot>& shots, const ScreenShot& screen, int from = 0);
int FindScreenOutside(const std::vector<ScreenShot>& shots, const ScreenShot& screen,
                      const std::vector<RowBand>& bands, int from = 0);
// The index of the next shot after `at` that differs from it; -1 when none.
int NextChange(const std::vector<ScreenShot>& shots, int at);
// A picture file read back; fails the test when it cannot be read.
ScreenShot ReadPicture(const std::filesystem::path& path);
// The element number the player's status line shows ("Cislo:" n "/" ...),
// 0 when the line shows none.
int StatusElement(const ScreenShot& shot);
