// The command keys of the editing screen and the tail every key runs: the
// cursor moves of the arrows and of the letters that share their codes, the
// mouse ratio, the colour memories and the colour box, quitting, and keys
// typed during a command.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"

namespace {

std::string Cursor(const ScreenShot& shot) { return StatusField(shot, 10, 5) + " " + StatusField(shot, 60, 5); }

TEST(Keys, ArrowsAndTheLettersAndCtrlKeysThatShareTheirCodesMoveTheCursor20Pixels) {
  struct Step {
    const char* keys;    // the script's keys for the step
    const char* cursor;  // after the key, from where the step before left it
  };
  // H opens the help page, P and K their text fields first; Esc closes them,
  // and the cursor moves after the command.
  const Step steps[] = {
      {"Up", "X:511 Y:363"},     {"Down", "X:511 Y:383"},   {"Left", "X:491 Y:383"},  {"Right", "X:511 Y:383"},
      {"h\nkey Esc", "X:511 Y:363"}, {"P\nkey Esc", "X:511 Y:383"}, {"k\nkey Esc", "X:491 Y:383"}, {"M", "X:511 Y:383"},
      {"ctrl+b", "X:511 Y:403"}, {"ctrl+d", "X:491 Y:403"}, {"ctrl+f", "X:511 Y:403"}, {"a", "X:511 Y:403"},
  };
  std::string body;
  for (std::size_t i = 0; i < std::size(steps); ++i)
    body += std::string("keys ") + steps[i].keys + "\nwait 300\nshot step" + std::to_string(i) + ".png\n";
  EditorFolder folder;
  EditorRun run = RunEditing(folder, body);
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(Cursor(run.Shot("step" + std::to_string(i) + ".png")), steps[i].cursor) << steps[i].keys;
}

TEST(Keys, PlusAndMinusChangeTheMouseRatioByATenth) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> ratios;  // after each key
  };
  std::string fourteenMinus;
  for (int i = 0; i < 15; ++i) fourteenMinus += "-";
  const Case cases[] = {
      {"plus", "+++", {"Speed:33", "Speed:36", "Speed:39"}},
      {"minus", "---", {"Speed:27", "Speed:25", "Speed:23"}},
      {"minus stops at 10",
       fourteenMinus,
       {"Speed:27", "Speed:25", "Speed:23", "Speed:21", "Speed:19", "Speed:18", "Speed:17", "Speed:16", "Speed:15",
        "Speed:14", "Speed:13", "Speed:12", "Speed:11", "Speed:10", "Speed:10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      body += std::string("key ") + c.keys[i] + "\nwait 50\nshot ratio" + std::to_string(i) + ".png\n";
    EditorFolder folder;
    EditorRun run = RunEditing(folder, body);
    for (std::size_t i = 0; i < c.ratios.size(); ++i)
      EXPECT_EQ(StatusField(run.Shot("ratio" + std::to_string(i) + ".png"), 250, 8), c.ratios[i]) << i;
  }
}

TEST(Keys, TheNewRatioTakesEffectAndPlusStopsBeforeTheRatioWraps) {
  // At ratio 10, 30 mickeys move the cursor 24 pixels.
  {
    std::string body;
    for (int i = 0; i < 14; ++i) body += "key -\nwait 50\n";
    body += "wait 50\nmove 30 0\nwait 50\nshot slow.png";
    EditorFolder folder;
    EditorRun run = RunEditing(folder, body);
    EXPECT_EQ(StatusField(run.Shot("slow.png"), 250, 8), "Speed:10");
    EXPECT_EQ(StatusField(run.Shot("slow.png"), 10, 5), "X:535");
  }
  // 74 presses lead from 30 to 29913; the 75th would pass 32767, where "+"
  // stops. The mouse still moves the right way, only slowly (a wrapped ratio would send it to the
  // edge). Past four digits the value runs under "Draw:", so only its first
  // three digits can be read.
  {
    std::string body;
    for (int i = 0; i < 74; ++i) body += "key +\nwait 50\n";
    body += "wait 50\nshot before.png\nkey +\nwait 50\nshot capped.png\nkey +\nwait 50\nshot still.png\n"
            "move 16384 0\nwait 50\nshot moved.png\nkey -\nwait 50\nshot lower.png";
    EditorFolder folder;
    EditorRun run = RunEditing(folder, body);
    EXPECT_EQ(StatusField(run.Shot("before.png"), 250, 9), "Speed:299");
    EXPECT_EQ(StatusField(run.Shot("capped.png"), 250, 9), "Speed:327");
    EXPECT_EQ(StatusField(run.Shot("still.png"), 250, 9), "Speed:327");
    EXPECT_EQ(StatusField(run.Shot("moved.png"), 10, 5), "X:515") << "16384 mickeys at 32767 are 4 pixels";
    EXPECT_EQ(StatusField(run.Shot("lower.png"), 250, 9), "Speed:294");
  }
}

// Keys come one at a time, as a user types them: a key typed while the one
// before is still handled is discarded by design.
std::string Keys(std::initializer_list<const char*> keys) {
  std::string lines;
  for (const char* key : keys) lines += std::string("key ") + key + "\nwait 50\n";
  return lines;
}

TEST(Keys, EnterPicksTheColourUnderTheCursorAndTheMemoriesKeepAndGiveItBack) {
  // The colour under the cursor is read on every move; before the first one
  // it is the starting 255.
  const int picked = BandColour(543, 383);
  const std::string pickedText = std::to_string(picked);
  EditorFolder folder;
  EditorRun run = RunEditing(folder,
                             "key Enter\nwait 50\nshot start.png\n" + MoveBy(32, 0) +
                             "key Enter\nwait 50\nshot picked.png\n"
                             "key alt+0\nwait 50\nshot stored.png\n"
                             "key Del\nwait 50\nshot black.png\n"
                             "key 0\nwait 50\nshot recalled.png\n"
                             "key Tab\nwait 300\nshot top.png\n");
  const std::string white = "Nova farba nastavena: 255";
  EXPECT_EQ(MessageShown(run.Shot("start.png"), white), white);
  const ScreenShot& shot = run.Shot("picked.png");
  const std::string chosen = "Nova farba nastavena: " + pickedText;
  EXPECT_EQ(MessageShown(shot, chosen), chosen);
  EXPECT_EQ(StatusField(shot, 440, 9), "Farba:" + pickedText);
  EXPECT_EQ(shot.At(780, 660), picked) << "the colour box";
  EXPECT_EQ(ReadTextAt(shot, 785, 680, 3, 0), pickedText) << "black on a colour";

  const std::string stored = "Bola ulozena aktualna farba do pozicie 10";
  EXPECT_EQ(MessageShown(run.Shot("stored.png"), stored), stored);

  // Del recalls memory 1, never set: colour 0, its number white, no message.
  const ScreenShot& black = run.Shot("black.png");
  EXPECT_EQ(StatusField(black, 440, 7), "Farba:0");
  EXPECT_EQ(black.At(780, 660), 0);
  EXPECT_EQ(ReadTextAt(black, 785, 680, 1, 255), "0");
  EXPECT_EQ(MessageShown(black, stored), stored);

  const ScreenShot& recalled = run.Shot("recalled.png");
  const std::string recall = "Bola vyvolana farba z pozocie 0";
  EXPECT_EQ(MessageShown(recalled, recall), recall);
  EXPECT_EQ(StatusField(recalled, 440, 9), "Farba:" + pickedText);
  EXPECT_EQ(recalled.At(870, 750), picked);

  // Without the palette column the box stands at the top right.
  const ScreenShot& top = run.Shot("top.png");
  EXPECT_EQ(top.At(923, 30), picked);
  EXPECT_EQ(top.At(1023, 65), picked);
  EXPECT_EQ(ReadTextAt(top, 928, 50, 3, 0), pickedText);
}

TEST(Keys, DelEndAndPgDnRecallTheFirstThreeMemoriesWithoutAMessage) {
  // Three colours picked 32 pixels apart, one square of the picture each.
  const std::string colours[3] = {std::to_string(BandColour(543, 383)), std::to_string(BandColour(575, 383)),
                                  std::to_string(BandColour(607, 383))};
  EditorFolder folder;
  EditorRun run = RunEditing(folder, MoveBy(32, 0) + Keys({"Enter", "alt+1"}) + MoveBy(32, 0) +
                                         Keys({"Enter", "alt+2"}) + MoveBy(32, 0) + Keys({"Enter", "alt+3", "9"}) +
                                         "shot stored.png\n"
                                         "key Del\nwait 50\nshot del.png\nkey End\nwait 50\nshot end.png\n"
                                         "key PgDn\nwait 50\nshot pgdn.png");
  const std::string lastMessage = "Bola vyvolana farba z pozocie 9";
  EXPECT_EQ(StatusField(run.Shot("stored.png"), 440, 7), "Farba:0") << "memory 9 was never set";
  struct Case {
    const char* shot;
    const std::string& colour;
  };
  for (Case c : {Case{"del.png", colours[0]}, Case{"end.png", colours[1]}, Case{"pgdn.png", colours[2]}}) {
    SCOPED_TRACE(c.shot);
    const ScreenShot& shot = run.Shot(c.shot);
    EXPECT_EQ(StatusField(shot, 440, 6 + static_cast<int>(c.colour.size())), "Farba:" + c.colour);
    EXPECT_EQ(MessageShown(shot, lastMessage), lastMessage);
  }
}

TEST(Keys, OnlyAltAndADigitStoreTheColour) {
  // The extended keys on either side of Alt-1 .. Alt-0: Ctrl-Home (119) and
  // Alt-minus (130) store nothing and leave the message as it was.
  struct Case {
    const char* key;
    std::string message;
  };
  const std::string picked = "Nova farba nastavena: " + std::to_string(BandColour(543, 383));
  const Case cases[] = {{"alt+1", "Bola ulozena aktualna farba do pozicie 1"},
                        {"alt+0", "Bola ulozena aktualna farba do pozicie 10"},
                        {"ctrl+Home", picked},
                        {"alt+-", picked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, MoveBy(32, 0) + Keys({"Enter", c.key}) + "shot s.png");
    EXPECT_EQ(MessageShown(run.Shot("s.png"), c.message), c.message);
  }
}

TEST(Keys, AltLettersWhoseScanCodesAreDigitsRecallColoursLikeDigits) {
  struct Case {
    const char* key;
    const char* message;
  };
  const Case cases[] = {{"alt+b", "Bola vyvolana farba z pozocie 0"},
                        {"alt+n", "Bola vyvolana farba z pozocie 1"},
                        {"alt+m", "Bola vyvolana farba z pozocie 2"}};
  std::string body = MoveBy(32, 0) + Keys({"Enter", "alt+0", "alt+1", "alt+2"});
  for (const Case& c : cases) body += Keys({"Del", c.key}) + "shot " + c.key + ".png\n";
  EditorFolder folder;
  EditorRun run = RunEditing(folder, body);
  const std::string picked = "Farba:" + std::to_string(BandColour(543, 383));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const ScreenShot& shot = run.Shot(std::string(c.key) + ".png");
    EXPECT_EQ(MessageShown(shot, c.message), c.message);
    EXPECT_EQ(StatusField(shot, 440, static_cast<int>(picked.size())), picked);
  }
}

TEST(Keys, KeysTypedWhileACommandRunsAreDiscarded) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "keys r Right Right\nwait 300\nshot after.png");
  EXPECT_EQ(Cursor(run.Shot("after.png")), "X:511 Y:383");
}

TEST(Keys, F10CtrlF10AndClosingTheWindowEndTheEditor) {
  // F10 and the close button ask first (nothing is unsaved); Ctrl-F10 does not.
  for (const char* end : {"key F10\nkey y\n", "key ctrl+F10\n", "close\nkey y\n"}) {
    SCOPED_TRACE(end);
    EditorFolder folder;
    EditorRun run = RunEditor(folder, NewTripOnTestPicture() + end);
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
  }
}

}  // namespace
