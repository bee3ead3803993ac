// TRAKPL, the player: replays a trip's route over its map picture.
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "player/player_state.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/icon.h"
#include "support/shared/program_start.h"

namespace {

constexpr const char* kPaletteFile = "TRAKPL.PAL";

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
  StartProgram({
      .versionTitle = kPlayerTitle,
      .components = {"TRAKPL.EXE", kPaletteFile},
      .windowTitle = "TRAKPL",
      // Closing the window is the same as Ctrl-F10: the player leaves at once.
      .closeKeys = ExtendedKeyCodes(kScanCtrlF10),
      .paletteFile = kPaletteFile,
  });
  InitPlayerState();

  // The trip list and playback follow the title screen; until then any key leaves.
  TitleScreen();
  ReadKey();
  LeavePlayer();
}

}  // namespace

int main() { return ProgramMain(RunPlayer); }
