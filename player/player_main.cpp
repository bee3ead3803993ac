// TRAKPL, the player: replays a trip's route over its map picture.
#include "platform/program_exit.h"
#include "player/player_state.h"
#include "player/title_cycle.h"
#include "support/shared/program_start.h"

namespace {

void RunPlayer() {
  StartProgram({
      .versionTitle = kPlayerTitle,
      .components = {kPlayerProgramFile, kPlayerPaletteFile},
      .windowTitle = "TRAKPL",
      // Closing the window leaves at once, as Ctrl-F10 does, wherever the
      // player waits (list, playback, help, question): it has nothing to save.
      .closeExit = PlayerLeaving(),
      .paletteFile = kPlayerPaletteFile,
  });
  InitPlayerState();
  TitleScreenCycle();
}

}  // namespace

int main() { return ProgramMain(RunPlayer); }
