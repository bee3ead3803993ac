// TRAKPL, the player: replays a trip's route over its map picture.
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "player/player_state.h"
#include "support/graphics/draw_helpers.h"
#include "support/graphics/graphics_setup.h"
#include "support/shared/component_check.h"
#include "support/shared/icon.h"

namespace {

const char* const kComponents[] = {"TRAKPL.EXE", "TRAKPL.PAL"};

// Closes the graphics and ends the program with its closing lines.
[[noreturn]] void LeavePlayer() { EndProgram(0, {"", player.versionTitle, "", ""}); }

void TitleScreen() {
  ClearDevice();
  SetTextStyle(Font::SansSerif, kHorizontal, 9);
  SetColor(58);
  CentreText(580, "Prehravac Trakov");
  SetTextStyle(Font::Small, kHorizontal, 10);
  SetColor(215);
  CentreText(680, player.versionTitle);
  DrawIcon("TRAKPL_A.DAT", 10, 680);
  DrawIcon("TRAKPL_B.DAT", 940, 680);
  SetTextStyle(Font::Default, kHorizontal, 1);
}

void RunPlayer() {
  WriteBanner(kPlayerTitle);
  for (const char* component : kComponents) ComponentCheck(component);

  InitGraphics("TRAKPL");
  // Closing the window is the same as Ctrl-F10: the player leaves at once.
  SetWindowCloseKeys(ExtendedKeyCodes(kScanCtrlF10));
  LoadPalette("TRAKPL.PAL");
  RegisterFonts();
  InitPlayerState();

  // The trip list and playback follow the title screen; until then any key leaves.
  TitleScreen();
  ReadKey();
  LeavePlayer();
}

}  // namespace

int main() {
  try {
    RunPlayer();
  } catch (const ProgramExit& exit) {
    return FinishProgram(exit);
  }
  return 0;
}
