// The start-up text: the banner, and the component check that says OK! for
// a file of the current directory and stops the program for a missing one.
#include "support/shared/component_check.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/program_exit.h"
#include "tests/support/temp_folder.h"

namespace {

// What a call wrote to standard output, and the end of the program it asked
// for, if it did.
struct Outcome {
  std::string out;
  std::optional<ProgramExit> exit;
};

template <typename Call>
Outcome CallAndCatch(Call call) {
  Outcome outcome;
  std::ostringstream captured;
  std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
  try {
    call();
  } catch (const ProgramExit& exit) {
    outcome.exit = exit;
  }
  std::cout.rdbuf(previous);
  outcome.out = captured.str();
  return outcome;
}

using ComponentCheckTest = InTempFolder;

TEST_F(ComponentCheckTest, ThePresentFileIsOkWhateverItHolds) {
  WriteBytes("TRAKPL.PAL", "");
  Outcome outcome = CallAndCatch([] { ComponentCheck("TRAKPL.PAL"); });
  EXPECT_EQ(outcome.out, " - TRAKPL.PAL...OK!\n");
  EXPECT_FALSE(outcome.exit);
}

TEST_F(ComponentCheckTest, AMissingFileEndsTheProgramWithExitCodeZero) {
  WriteBytes("TRAKO_A.DAT.BAK", "");
  Outcome outcome = CallAndCatch([] { ComponentCheck("TRAKO_A.DAT"); });
  EXPECT_EQ(outcome.out, " - TRAKO_A.DAT...?\n");
  ASSERT_TRUE(outcome.exit);
  EXPECT_EQ(outcome.exit->code, 0);
  EXPECT_EQ(outcome.exit->lines, std::vector<std::string>{" --- Chyba subor TRAKO_A.DAT, dalej cesta nemozna"});
}

TEST(Banner, IsAnEmptyLineTheTitleAnEmptyLineAndTheCheckHeading) {
  EXPECT_EQ(CallAndCatch([] { WriteBanner("TRAKPL 0.1 beta testovacia verzia"); }).out,
            "\nTRAKPL 0.1 beta testovacia verzia\n\nkontrolujem sucasti...\n");
}

}  // namespace
