// TRAKPL, the player: replays a trip's route over its map picture.
#include "platform/key_codes.h"
#include "platform/program_exit.h"
#include "player/player_state.h"
#include "player/title_cycle.h"
#include "support/shared/program_start.h"

namespace {

constexpr const char* kPaletteFile = "TRAKPL.PAL";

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
  TitleScreenCycle();
}

}  // namespace

int main() { return ProgramMain(RunPlayer); }
