// The start-up both programs share, called in-process (headless): the banner
// and the component lines on standard output, then the screen with the
// program's palette and close keys; a missing component stops it first.
#include "support/shared/program_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/run_mode.h"
#include "platform/screen.h"
#include "tests/support/temp_folder.h"

namespace {

class ProgramStartTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // Must be set before StartProgram opens the screen; the final 1 replaces a value already in
    // the environment.
    setenv(kHeadlessVariable, "1", 1);
  }
  void TearDown() override {
    // Runs after a failed assertion too, and while the test folder still exists. The screen
    // belongs to the whole process, and a later test expects none to be open.
    CloseGraphics();
    InTempFolder::TearDown();
  }
};

// Runs StartProgram with standard output caught; a ProgramExit it ends with
// is handed back in *stopped.
std::string StartCaught(const ProgramStart& start, std::optional<ProgramExit>* stopped) {
  // The catch sits between the start and the end of the capture, so the text is collected whether
  // StartProgram returns or throws a ProgramExit. After a normal return *stopped stays empty,
  // which is how callers tell the two apart.
  testing::internal::CaptureStdout();
  try {
    StartProgram(start);
  } catch (const ProgramExit& exit) {
    *stopped = exit;
  }
  return testing::internal::GetCapturedStdout();
}

ProgramStart Sample() {
  return {.versionTitle = "PROBE 1.0 skusobna verzia",
          .components = {"PROBE.EXE", "PROBE.PAL", "PROBE_A.DAT"},
          .windowTitle = "probe",
          .closeKeys = ExtendedKeyCodes(kScanAltX),
          .paletteFile = "PROBE.PAL"};
}

// The values run 0, 7, 14 up to 63, then 6 (70 % 64), and repeat only after 64 bytes, so a palette
// loaded a few bytes off would not compare equal.
std::string PaletteBytes() {
  std::string bytes(768, '\0');
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<char>((i * 7) % 64);
  return bytes;
}

TEST_F(ProgramStartTest, WritesTheBannerAndChecksThenOpensTheScreenWithThePalette) {
  WriteBytes("PROBE.EXE", "x");
  WriteBytes("PROBE.PAL", PaletteBytes());
  WriteBytes("PROBE_A.DAT", "x");
  std::optional<ProgramExit> stopped;
  EXPECT_EQ(StartCaught(Sample(), &stopped),
            "\nPROBE 1.0 skusobna verzia\n\nkontrolujem sucasti...\n"
            " - PROBE.EXE...OK!\n - PROBE.PAL...OK!\n - PROBE_A.DAT...OK!\n");
  ASSERT_FALSE(stopped.has_value()) << stopped->lines.front();
  EXPECT_TRUE(ScreenIsOpen());
  // The length has to be given: the first palette byte is 0, and a string built from the bare
  // pointer would end there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(PaletteEntries()), 768), PaletteBytes());
  WindowClosed();
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 45) << "closing the window types the program's close keys";
}

TEST_F(ProgramStartTest, AProgramWhoseCloseIsAnEndLeavesWhenTheWindowIsClosed) {
  WriteBytes("PROBE.EXE", "x");
  WriteBytes("PROBE.PAL", PaletteBytes());
  WriteBytes("PROBE_A.DAT", "x");
  ProgramStart start = Sample();
  // Without close keys and with closeExit set, WindowClosed throws that ProgramExit instead of
  // typing.
  start.closeKeys.clear();
  start.closeExit = ProgramExit{0, {"", "PROBE 1.0", ""}};
  std::optional<ProgramExit> stopped;
  StartCaught(start, &stopped);
  ASSERT_FALSE(stopped.has_value()) << stopped->lines.front();
  try {
    WindowClosed();
    ADD_FAILURE() << "closing the window did not end the program";
  } catch (const ProgramExit& ending) {
    EXPECT_EQ(ending.code, 0);
    EXPECT_EQ(ending.lines, (std::vector<std::string>{"", "PROBE 1.0", ""}));
  }
  EXPECT_FALSE(KeyPressed()) << "the close typed keys as well";
}

// The missing component is the last in the list, so the two before it are still reported as OK.
// The complaint itself travels in the ProgramExit lines and is not part of the captured output,
// which ends at the question mark.
TEST_F(ProgramStartTest, AMissingComponentEndsWithCodeZeroBeforeTheScreenOpens) {
  WriteBytes("PROBE.EXE", "x");
  WriteBytes("PROBE.PAL", PaletteBytes());
  std::optional<ProgramExit> stopped;
  EXPECT_EQ(StartCaught(Sample(), &stopped),
            "\nPROBE 1.0 skusobna verzia\n\nkontrolujem sucasti...\n"
            " - PROBE.EXE...OK!\n - PROBE.PAL...OK!\n - PROBE_A.DAT...?\n");
  ASSERT_TRUE(stopped.has_value()) << "StartProgram went on without PROBE_A.DAT";
  EXPECT_EQ(stopped->code, 0);
  EXPECT_EQ(stopped->lines, std::vector<std::string>{" --- Chyba subor PROBE_A.DAT, dalej cesta nemozna"});
  EXPECT_FALSE(ScreenIsOpen());
}

}  // namespace
