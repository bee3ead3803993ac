// Entering the trip's details with K, P, T and D on the editing screen: the
// field over the panel, the messages, what the panel shows afterwards, and
// the saved mark. The virtual clock starts on Friday 17 May 2024, so a new
// trip is dated 17. 5.2024.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_scenario.h"

namespace {

// The panel's three lines in colour 55.
std::string DistanceShown(const ScreenShot& shot, int length) { return ReadTextAt(shot, 226, 30, length, 55); }
std::string DateShown(const ScreenShot& shot, int length) { return ReadTextAt(shot, 10 + 8 * 51, 30, length, 55); }
std::string DescriptionShown(const ScreenShot& shot, int length) { return ReadTextAt(shot, 386, 40, length, 55); }
std::string TripTextShown(const ScreenShot& shot, int length) { return ReadTextAt(shot, 322, 50, length, 55); }
std::string SavedShown(const ScreenShot& shot) { return StatusField(shot, 380, 7); }

// A key, then typed text through the field, emptied first with Ctrl+Y.
std::string Entry(const std::string& key, const std::string& typed) {
  std::string lines = "key " + key + "\nwait 50\nkey ctrl+y\n";
  if (!typed.empty()) lines += "text \"" + typed + "\"\n";
  return lines + "key Enter\nwait 50\n";
}

TEST(DetailsEntry, DistanceAcceptsAWholeNumberAndRefusesTheRest) {
  struct Case {
    std::string typed;
    std::string message;
    std::string shown;  // the distance on the panel afterwards (it was 7)
  };
  const std::vector<Case> cases = {
      {"  12", "OK - vlozene kilometre:   12", "12 "},
      {"+12", "OK - vlozene kilometre: +12", "12 "},
      {"$1F", "OK - vlozene kilometre: $1F", "31 "},
      {"$ff", "OK - vlozene kilometre: $ff", "255"},
      {"0", "OK - vlozene kilometre: 0", "0  "},
      {"65535", "OK - vlozene kilometre: 65535", "65535"},
      {"12a", "CHYBA - bolo treba vlozit len cislice a nie 12a", "7  "},
      {"", "CHYBA - bolo treba vlozit len cislice a nie ", "7  "},
      {"12 ", "CHYBA - bolo treba vlozit len cislice a nie 12 ", "7  "},
      {"1 2", "CHYBA - bolo treba vlozit len cislice a nie 1 2", "7  "},
      {"$", "CHYBA - bolo treba vlozit len cislice a nie $", "7  "},
      {"-", "CHYBA - bolo treba vlozit len cislice a nie -", "7  "},
      {"$G", "CHYBA - bolo treba vlozit len cislice a nie $G", "7  "},
      // The distance holds 0 to 65535: a number beyond it is refused, not
      // stored as its low 16 bits.
      {"-1", "CHYBA - bolo treba vlozit len cislice a nie -1", "7  "},
      {"65536", "CHYBA - bolo treba vlozit len cislice a nie 65536", "7  "},
      {"70000", "CHYBA - bolo treba vlozit len cislice a nie 70000", "7  "},
      {"2147483648", "CHYBA - bolo treba vlozit len cislice a nie 2147483648", "7  "},
  };
  // K also moves the cursor 20 pixels left, as the Left arrow does (the
  // letter shares its code); Right takes it back, so it never reaches the
  // edge and its message.
  std::string body = Entry("k", "7") + "key Right\nwait 50\n";
  for (std::size_t i = 0; i < cases.size(); ++i)
    body += Entry("k", cases[i].typed) + "shot entry" + std::to_string(i) + ".png\n" + Entry("k", "7") +
            "key Right\nwait 50\nkey Right\nwait 50\n";
  EditorFolder folder;
  EditorRun run = RunEditing(folder, body);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].typed);
    const ScreenShot& shot = run.Shot("entry" + std::to_string(i) + ".png");
    EXPECT_EQ(MessageShown(shot, cases[i].message), cases[i].message);
    EXPECT_EQ(DistanceShown(shot, static_cast<int>(cases[i].shown.size())), cases[i].shown);
  }
}

TEST(DetailsEntry, DistanceFieldPromptsEscapeKeepsTheValueAndEnterAtOnceStoresItAgain) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder,
                             "key k\nwait 50\nshot prompt.png\nkey 4\nkey 2\nkey Enter\nwait 50\n"
                             "key R\nwait 500\nshot redrawn.png\n"
                             "key k\nwait 50\nkey 9\nkey Esc\nwait 50\nshot escaped.png\n"
                             "key k\nwait 50\nkey Enter\nwait 50\nshot again.png\n");
  const ScreenShot& prompt = run.Shot("prompt.png");
  const std::string asked = "Napis pocet kilometrov, len cislice ENTER - koniec,   ESC - zrusit";
  EXPECT_EQ(MessageShown(prompt, asked), asked);
  // The field shows the current distance over the panel's value, in 253,
  // with the cursor block after it.
  EXPECT_TRUE(TextShownAt(prompt, 226, 30, "0", 253)) << DescribeTextAt(prompt, 226, 30, "0", 253);
  EXPECT_EQ(SavedShown(prompt), "Saved:1");

  // Typed after the 0 that stood there: 042 is 42.
  const ScreenShot& redrawn = run.Shot("redrawn.png");
  EXPECT_EQ(DistanceShown(redrawn, 3), "42 ");
  EXPECT_EQ(SavedShown(redrawn), "Saved:0");

  const ScreenShot& escaped = run.Shot("escaped.png");
  EXPECT_EQ(MessageShown(escaped, "ESC - prerusenie"), "ESC - prerusenie");
  EXPECT_EQ(DistanceShown(escaped, 4), "42  ");

  const ScreenShot& again = run.Shot("again.png");
  EXPECT_EQ(MessageShown(again, "OK - vlozene kilometre: 42"), "OK - vlozene kilometre: 42");
  EXPECT_EQ(DistanceShown(again, 3), "42 ");
}

TEST(DetailsEntry, EnterAtOnceStoresTheSameValueAgainAndClearsSaved) {
  struct Case {
    const char* key;
    std::string message;
  };
  const Case cases[] = {
      {"k", "OK - vlozene kilometre: 0"},
      {"p", "OK - vlozeny popis obsahu suboru NONAME.TRP: "},
      {"t", "OK - vlozeny sprievodny text k obsahu suboru NONAME.TRP: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, std::string("shot before.png\nkey ") + c.key +
                                           "\nwait 50\nkey Enter\nwait 50\nshot after.png\n");
    EXPECT_EQ(SavedShown(run.Shot("before.png")), "Saved:1");
    const ScreenShot& after = run.Shot("after.png");
    EXPECT_EQ(MessageShown(after, c.message), c.message);
    EXPECT_EQ(SavedShown(after), "Saved:0");
  }
}

TEST(DetailsEntry, DescriptionIsCutTo20AndTheMessageShowsAllThatWasTyped) {
  const std::string typed = "Okolo jazera a spat domov";  // 25 characters
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key p\nwait 50\nshot prompt.png\ntext \"" + typed +
                                         "\"\nkey Enter\nwait 50\nshot stored.png\n"
                                         "key p\nwait 50\nkey Esc\nwait 50\nshot escaped.png\n");
  const std::string asked =
      "Napis popis obsahu suboru NONAME.TRP. Maximalne ale iba 20 znakov, ostatne budu odseknute,    ENTER - "
      "koniec,   ESC - zrusit";
  // The message bar shows what fits on the screen of the prompt.
  EXPECT_EQ(MessageShown(run.Shot("prompt.png"), asked.substr(0, 123)), asked.substr(0, 123));
  const ScreenShot& stored = run.Shot("stored.png");
  const std::string said = "OK - vlozeny popis obsahu suboru NONAME.TRP: Okolo jazera a spat domov";
  EXPECT_EQ(MessageShown(stored, said), said);
  EXPECT_EQ(DescriptionShown(stored, 25), "Okolo jazera a spat      ");
  const ScreenShot& escaped = run.Shot("escaped.png");
  EXPECT_EQ(MessageShown(escaped, "ESC - prerusenie"), "ESC - prerusenie");
  EXPECT_EQ(DescriptionShown(escaped, 25), "Okolo jazera a spat      ");
}

TEST(DetailsEntry, TripTextIsStoredAndShownOnThePanel) {
  EditorFolder folder;
  EditorRun run = RunEditing(folder, "key t\nwait 50\nshot prompt.png\ntext \"Cez les a potom popri rieke\"\n"
                                     "key Enter\nwait 50\nshot stored.png\n");
  const std::string asked = "Napis sprievodny text k vyletu v subore NONAME.TRP. Max. 200 znakov,    ENTER - koniec,   "
                            "ESC - zrusit";
  EXPECT_EQ(MessageShown(run.Shot("prompt.png"), asked), asked);
  const ScreenShot& stored = run.Shot("stored.png");
  const std::string said = "OK - vlozeny sprievodny text k obsahu suboru NONAME.TRP: Cez les a potom popri rieke";
  EXPECT_EQ(MessageShown(stored, said), said);
  EXPECT_EQ(TripTextShown(stored, 30), "Cez les a potom popri rieke   ");
}

TEST(DetailsEntry, EachDatePartIsAskedAgainUntilItIsInItsRange) {
  struct Step {
    std::string typed;
    std::string message;
  };
  const std::vector<Step> steps = {
      {"0", "CHYBA - je treba vlozit len cislice [1..31] a nie 0"},
      {"32", "CHYBA - je treba vlozit len cislice [1..31] a nie 32"},
      {"x", "CHYBA - je treba vlozit len cislice [1..31] a nie x"},
      // Judged by the whole number typed, not by its low 16 bits (which
      // would be 1).
      {"65537", "CHYBA - je treba vlozit len cislice [1..31] a nie 65537"},
      // An accepted part's message gives way at once to the next prompt.
      {"31", "Napis mesiac [1..12], len cislice ENTER - koniec,   ESC - zrusit"},
      {"13", "CHYBA - je treba vlozit len cislice [1..12] a nie 13"},
      {"-2", "CHYBA - je treba vlozit len cislice [1..12] a nie -2"},
      {"2", "Napis rok [1980..2200], len cislice ENTER - koniec,   ESC - zrusit"},
      {"1979", "CHYBA - je treba vlozit len cislice [1980..2200] a nie 1979"},
      {"2201", "CHYBA - je treba vlozit len cislice [1980..2200] a nie 2201"},
      {"1997", "OK - vlozeny rok: 1997"},
  };
  std::string body = "key d\nwait 50\nshot day.png\n";
  for (std::size_t i = 0; i < steps.size(); ++i)
    body += "key ctrl+y\ntext \"" + steps[i].typed + "\"\nkey Enter\nwait 50\nshot step" + std::to_string(i) + ".png\n";
  EditorFolder folder;
  EditorRun run = RunEditing(folder, body);

  const ScreenShot& day = run.Shot("day.png");
  const std::string asked = "Napis den [1..31], len cislice ENTER - koniec,   ESC - zrusit";
  EXPECT_EQ(MessageShown(day, asked), asked);
  EXPECT_TRUE(TextShownAt(day, 810, 30, "17", 253)) << DescribeTextAt(day, 810, 30, "17", 253);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].typed);
    EXPECT_EQ(MessageShown(run.Shot("step" + std::to_string(i) + ".png"), steps[i].message), steps[i].message);
  }
  // 31 February is stored as typed; a date the calendar does not hold gets
  // today's weekday, a Friday.
  const ScreenShot& last = run.Shot("step10.png");
  EXPECT_EQ(DateShown(last, 46), "[D] Datum konania vyletu: Piatok - 31. 2.1997 ");
  EXPECT_EQ(SavedShown(last), "Saved:0");
}

TEST(DetailsEntry, DateFieldStartsFromEachStoredPartAndEscapeSkipsOnlyItsPart) {
  struct Case {
    const char* name;
    std::string keys;  // after D
    std::string date;  // the panel's date afterwards (a new trip has 17. 5.2024)
  };
  const std::vector<Case> cases = {
      {"Escape in the day step still asks the month and the year",
       "key Esc\nkey ctrl+y\ntext \"12\"\nkey Enter\nkey ctrl+y\ntext \"2200\"\nkey Enter\n",
       "Piatok - 17.12.2200 "},
      {"the first and last years", "key Enter\nkey Enter\nkey ctrl+y\ntext \"1980\"\nkey Enter\n",
       "Sobota - 17. 5.1980 "},
      {"Escape in the month keeps the day",
       "key ctrl+y\ntext \"3\"\nkey Enter\nkey Esc\nkey ctrl+y\ntext \"1997\"\nkey Enter\n", "Sobota - 3. 5.1997  "},
      {"a month below 10 has one leading space, a day none",
       "key ctrl+y\ntext \"9\"\nkey Enter\nkey ctrl+y\ntext \"1\"\nkey Enter\nkey Enter\n", "Utorok - 9. 1.2024  "},
      {"three Escapes change nothing", "key Esc\nkey Esc\nkey Esc\n", "Piatok - 17. 5.2024 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFolder folder;
    EditorRun run = RunEditing(folder, "key d\nwait 50\n" + c.keys + "wait 50\nshot date.png\n");
    EXPECT_EQ(ReadTextAt(run.Shot("date.png"), 10 + 8 * 77, 30, static_cast<int>(c.date.size()), 55), c.date);
  }
}

}  // namespace
