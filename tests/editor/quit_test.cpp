// Ending the editor: the quit request of F10, Alt-X, Ctrl-Q and the window's
// close button, with its question or its save offer; Ctrl-F10 at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"

namespace fs = std::filesystem;

namespace {

const char kQuestion[] =
    "Ukoncit program?  /inak od posledneho zapisu si neurobil zmeny/   ANO-[A,Y,ENTER]      Nie-[N,ESC]";
const char kGoOn[] = "No vydis, pokracuj pekne dalej! - ROME WAS NOT BUILT IN ONE DAY!";
const char kPrompt[] = "Ulozit hodnoty do suboru (ESC - zrusit): ";

std::string DrawOneSegment() { return "key Space\nwait 300\n" + MoveBy(40, 0) + "key Space\nwait 300\n"; }

// The report's line that tells whether the trip was saved in the end, and
// the one with the file.
std::string SavedLine(const EditorRun& run) {
  const std::vector<std::string> lines = run.OutLines();
  return lines.size() < 7 ? "(no report)" : lines[lines.size() - 7];
}
std::string FileLine(const EditorRun& run) {
  const std::vector<std::string> lines = run.OutLines();
  return lines.size() < 8 ? "(no report)" : lines[lines.size() - 8];
}

TEST(Quit, WithNothingUnsavedTheQuestionIsAskedAndYesEndsTheEditor) {
  struct Case {
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      {"key F10", "y"}, {"key alt+x", "Enter"}, {"key ctrl+q", "A"}, {"close", "F7"}, {"key F10", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.request) + ", " + c.answer);
    EditorFolder folder;
    EditorRun run = RunEditor(folder, NewTripOnTestPicture() + c.request + "\nwait 100\nshot asked.png\nkey x\n" +
                                          "key " + c.answer + "\nwait 100\n");
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(MessageShown(run.Shot("asked.png"), kQuestion), kQuestion);
    const std::string bye = "Bye - Bye";
    EXPECT_EQ(MessageShown(run.endShot, bye), bye);
    EXPECT_EQ(SavedLine(run), "subor bol nakoniec ulozeny: ano");
  }
}

TEST(Quit, NoToTheQuestionGoesOnEditing) {
  for (const char* answer : {"n", "Esc"}) {
    SCOPED_TRACE(answer);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, std::string("key F10\nwait 100\nkey ") + answer +
                                           "\nwait 100\nshot on.png\n" + MoveBy(40, 0) + "shot moved.png");
    EXPECT_EQ(MessageShown(run.Shot("on.png"), kGoOn), kGoOn);
    EXPECT_EQ(StatusField(run.Shot("moved.png"), 10, 5), "X:551") << "the editor still follows the mouse";
  }
}

TEST(Quit, RightAfterAQuickSaveTheQuestionIsAsked) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, DrawOneSegment() + "key F6\nwait 100\nkey F10\nwait 100\nshot asked.png\n"
                                                        "key n\nwait 100");
  EXPECT_EQ(MessageShown(run.Shot("asked.png"), kQuestion), kQuestion);
}

TEST(Quit, UnsavedWorkIsOfferedForSavingAndTheEditorEndsWhateverTheUserDoesThere) {
  struct Case {
    const char* name;
    std::string inDialog;
    const char* savedLine;
    const char* fileLine;
  };
  const Case cases[] = {
      {"Esc", "key Esc\n", "subor bol nakoniec ulozeny: NIE!", "subor: NONAME.TRP, -0.00 KB"},
      {"saved as mapa", "key ctrl+y\ntext \"mapa\"\nkey Enter\n", "subor bol nakoniec ulozeny: ano",
       "subor: MAPA.TRP, 0.38 KB"},
      {"not replacing INY.TRP", "key ctrl+y\ntext \"iny\"\nkey Enter\nwait 100\nkey n\n",
       "subor bol nakoniec ulozeny: NIE!", "subor: NONAME.TRP, -0.00 KB"},
  };
  for (const char* request : {"key F10", "key alt+x", "key ctrl+q", "close"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(request) + ", " + c.name);
      EditorFolder folder;
      std::ofstream(folder.path / "INY.TRP", std::ios::binary) << "another trip";
      EditorRun run = RunEditor(folder, NewTripOnTestPicture() + DrawOneSegment() + request +
                                            "\nwait 100\nshot offered.png\n" + c.inDialog + "wait 300\n");
      EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
      EXPECT_EQ(MessageShown(run.Shot("offered.png"), kPrompt), kPrompt);
      EXPECT_EQ(SavedLine(run), c.savedLine);
      EXPECT_EQ(FileLine(run), c.fileLine);
    }
  }
}

TEST(Quit, AQuitSaveThatCannotBeWrittenKeepsTheEditorRunning) {
  EditorFolder folder;
  EditorRun run = RunEditor(folder, NewTripOnTestPicture() + DrawOneSegment() +
                                        "key F10\nwait 100\nkey ctrl+y\ntext \"nikde/mapa\"\nkey Enter\nwait 300\n"
                                        "shot failed.png\n" + MoveBy(40, 0) + "shot moved.png\nkey F10\nwait 100\n"
                                        "key Enter\nwait 300\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  const std::string failed = "Subor NIKDE/MAPA.TRP sa nepodarilo ulozit!";
  EXPECT_EQ(MessageShown(run.Shot("failed.png"), failed), failed);
  EXPECT_EQ(StatusField(run.Shot("moved.png"), 10, 5), "X:591");
  EXPECT_EQ(StatusField(run.Shot("moved.png"), 380, 7), "Saved:0");
  // The second request offers the dialog again; Enter saves under NONAME.TRP.
  EXPECT_EQ(SavedLine(run), "subor bol nakoniec ulozeny: ano");
  EXPECT_EQ(FileLine(run), "subor: NONAME.TRP, 0.38 KB");
}

// A close while a command waits for typing or for an answer is kept for the
// main loop: the field and the question never see it, and once the command
// is done the close acts as F10: the quit question, or the save offer after a
// change.
TEST(Quit, ACloseWhileACommandWaitsComesAfterItAsF10) {
  struct Case {
    const char* name;
    std::string command;   // the close comes in the middle of it
    std::string finish;    // what the user does to end the command
    const char* offered;   // what the close then brings
    const char* answer;    // the answer that ends the editor
    const char* noteLine;  // the report's note line, or "" for no note
  };
  const Case cases[] = {
      {"typing a note", "key w\nwait 100\ntext \"Ab\"\n", "key Esc\n", kPrompt, "Esc", "1. p. Text: Ab"},
      {"asked by New", "key n\nwait 100\n", "key Esc\n", kQuestion, "y", ""},
      {"typing the distance", "key k\nwait 100\ntext \"12\"\n", "key Enter\n", kPrompt, "Esc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditor(folder, NewTripOnTestPicture() + c.command + "close\nwait 100\nshot waiting.png\n" +
                                          c.finish + "wait 300\nshot offered.png\nkey " + c.answer + "\nwait 300\n");
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_NE(MessageShown(run.Shot("waiting.png"), c.offered), c.offered) << "the command was still waiting";
    EXPECT_EQ(MessageShown(run.Shot("offered.png"), c.offered), c.offered);
    if (c.noteLine[0] != '\0') {
      const std::vector<std::string> lines = run.OutLines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.noteLine)), lines.end()) << run.run.out;
    }
  }
}

TEST(Quit, CtrlF10EndsAtOnceWithoutOfferingToSave) {
  EditorFolder folder;
  EditorRun run = RunEditor(folder, NewTripOnTestPicture() + DrawOneSegment() + "key ctrl+F10\nwait 100\n");
  EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
  EXPECT_EQ(SavedLine(run), "subor bol nakoniec ulozeny: NIE!");
  EXPECT_FALSE(fs::exists(folder.path / "NONAME.TRP"));
  const std::string drawingOff = "Kreslenie - vypnute";
  EXPECT_EQ(MessageShown(run.endShot, drawingOff), drawingOff) << "no question, no dialog";
}

}  // namespace
