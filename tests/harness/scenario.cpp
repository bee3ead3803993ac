/*
 * Runs a program on a script and gathers its screen shots, and writes the script lines that move
 * the mouse. RunEditorWithShots wraps a body in the opening and closing keys and hands it to
 * RunScenario, which places the shots under the folder's root, runs headless and reads them back.
 * Separately, MoveCursorScript turns pixel distances into mickeys, carrying the leftover from one
 * move to the next.
 */
#include "tests/harness/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// One axis of the driver: (fraction + 8 x mickeys) / ratio pixels, cut
// toward zero; what is left over stays for the next motion.
struct AxisMove {
  int mickeys = 0;
  // Counted in 1/ratio of a pixel; negative when the total falls below zero.
  int fractionAfter = 0;
};

AxisMove MickeysFor(int distance, int ratio, int fraction) {
  if (ratio < 1) throw std::invalid_argument("a mouse ratio is at least 1");
  // Distance 1 at ratio 30 from fraction 0 gives centre 3 and reach 5, so -2 to 8 are tried; 4 to
  // 7 move one pixel, and 4 wins with the smallest rest, 32 - 30 = 2.
  const int centre = (distance * ratio - fraction) / 8;
  const int reach = ratio / 8 + 2;
  bool found = false;
  AxisMove best;
  for (int mickeys = centre - reach; mickeys <= centre + reach; ++mickeys) {
    int total = fraction + 8 * mickeys;
    if (total / ratio != distance) continue;
    int rest = total - distance * ratio;
    if (!found || std::abs(rest) < std::abs(best.fractionAfter)) best = {mickeys, rest};
    found = true;
  }
  // Below ratio 8 one mickey can skip a pixel: at ratio 3 from fraction 0, the totals 0 and 8 give
  // 0 and 2 pixels, never 1.
  if (!found)
    throw std::invalid_argument("no whole number of mickeys moves " + std::to_string(distance) +
                                " pixels at ratio " + std::to_string(ratio));
  return best;
}

}  // namespace

const char kEditorNewTrip[] = "key n\nwait 100\nkey Enter\nwait 300\n";

std::string MouseReadyWait() { return "wait " + std::to_string(kMouseReadyMilliseconds) + "\n"; }

std::string ScriptWithShots(const TestFolder& folder, const std::string& script) {
  std::string result;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("shot ", 0) == 0) line = "shot " + (folder.root / line.substr(5)).string();
    result += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

bool ReadShot(const TestFolder& folder, const std::string& name, ScreenShot* shot, std::string* why) {
  return ReadScreenShot((folder.root / name).string(), shot, why);
}

ScenarioRun RunScenario(const TestFolder& folder, const std::string& program, const std::string& script,
                        const std::vector<std::string>& shotNames, const std::vector<EnvSetting>& env) {
  static int runNumber = 0;
  // The number keeps an earlier run's end shot in the same folder from being taken for this one's.
  const std::string endName = "end-" + std::to_string(++runNumber) + ".png";
  std::vector<EnvSetting> settings = {{"TRAK_SHOT", (folder.root / endName).string()}};
  settings.insert(settings.end(), env.begin(), env.end());
  ScenarioRun result;
  result.run = RunHeadless(folder, program, ScriptWithShots(folder, script), settings);
  for (const std::string& name : shotNames) {
    ScreenShot shot;
    std::string why;
    EXPECT_TRUE(ReadShot(folder, name, &shot, &why)) << why << "\n" << result.run.out << result.run.err;
    // A shot that failed to load is added too, so shots keep the positions of shotNames.
    result.shots.push_back(shot);
  }
  result.ended = ReadShot(folder, endName, &result.endShot);
  return result;
}

std::vector<ScreenShot> RunEditorWithShots(const std::string& body, const std::vector<std::string>& shotNames,
                                           ProgramRun* runOut) {
  // The folder goes when this function returns; the shots are already in memory by then.
  TestFolder folder;
  ScenarioRun scenario =
      RunScenario(folder, "TRAKO.EXE", MouseReadyWait() + kEditorNewTrip + body + "\nkey ctrl+F10\n", shotNames);
  if (runOut != nullptr) *runOut = scenario.run;
  EXPECT_EQ(scenario.run.exitCode, 0) << scenario.run.out << scenario.run.err;
  return scenario.shots;
}

std::string MoveCursorScript(int fromX, int fromY, int toX, int toY, int ratio, MouseFraction* fraction) {
  MouseFraction held = fraction != nullptr ? *fraction : MouseFraction{};
  AxisMove x = MickeysFor(toX - fromX, ratio, held.x);
  AxisMove y = MickeysFor(toY - fromY, ratio, held.y);
  // Pass the same record through a series of moves; without it each move is reckoned from fraction
  // 0.
  if (fraction != nullptr) *fraction = {x.fractionAfter, y.fractionAfter};
  return "move " + std::to_string(x.mickeys) + " " + std::to_string(y.mickeys) + "\n";
}
