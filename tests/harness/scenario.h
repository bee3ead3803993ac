// Scenarios for the real programs: a script of input with screen shots taken
// at its points, run headless in a fresh copy of the program folder, the
// shots read back; and the script lines that put the editor's cursor on a
// given screen point.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"

// Mouse motion that arrives before a program has set up its mouse is lost,
// as it was with the driver; a script that moves the mouse starts with this
// wait (virtual milliseconds) so that its motion counts.
constexpr int kMouseReadyMilliseconds = 100;
std::string MouseReadyWait();  // "wait 100\n"

// The script with each "shot NAME" line made to save its shot beside the
// program folder (NAME without folder), where no listing of the program
// sees it.
std::string ScriptWithShots(const TestFolder& folder, const std::string& script);

// Reads the shot NAME that a script saved beside the folder; false with the
// reason when there is none.
bool ReadShot(const TestFolder& folder, const std::string& name, ScreenShot* shot, std::string* why = nullptr);

struct ScenarioRun {
  ProgramRun run;
  std::vector<ScreenShot> shots;  // in the order of the names asked for
  bool ended = false;             // endShot holds the screen as the program left it
  ScreenShot endShot;
};

// Runs program headless in folder with the script (shot lines as above) and
// TRAK_SHOT set, so the screen is also saved when the program ends; reads
// back the named shots (a missing one fails the test) and the end shot.
ScenarioRun RunScenario(const TestFolder& folder, const std::string& program, const std::string& script,
                        const std::vector<std::string>& shotNames = {}, const std::vector<EnvSetting>& env = {});

// The editor's start screen left with a new trip: N, then Enter on the
// first picture of the list.
extern const char kEditorNewTrip[];

// The editor in a fresh folder: MouseReadyWait, a new trip on the first
// picture listed (kEditorNewTrip), then the body, then Ctrl-F10 to end it;
// expects exit code 0 and returns the named shots in order.
std::vector<ScreenShot> RunEditorWithShots(const std::string& body, const std::vector<std::string>& shotNames,
                                           ProgramRun* runOut = nullptr);

// What the mouse driver keeps of motion not yet turned into pixels, in
// mickeys x 8, per axis: 0 after the driver's reset.
struct MouseFraction {
  int x = 0;
  int y = 0;
};

// The script line "move DX DY" that takes the driver's position (and so the
// editor's cursor, when nothing holds it) from (fromX, fromY) to (toX, toY)
// at the mouse ratio (mickeys per 8 pixels; the editor's is 30): the driver
// moves by mickeys x 8 / ratio pixels and keeps the fraction. With fraction
// given, its value is taken into account and updated, so moves can follow
// one another exactly; without, the driver is taken to hold none. Throws
// std::invalid_argument when the ratio allows no exact move (below 8).
std::string MoveCursorScript(int fromX, int fromY, int toX, int toY, int ratio = 30,
                             MouseFraction* fraction = nullptr);
