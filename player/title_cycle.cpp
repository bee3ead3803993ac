#include "player/title_cycle.h"

#include "platform/draw.h"
#include "platform/program_exit.h"
#include "player/playback.h"
#include "player/player_state.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/icon.h"
#include "support/shared/file_chooser.h"

namespace {

void TitleScreen() {
  ClearDevice();
  SetTextStyle(Font::SansSerif, kHorizontal, 9);
  SetColor(58);
  CentreText(580, "Prehravac Trakov");
  SetTextStyle(Font::Small, kHorizontal, 10);
  SetColor(215);
  CentreText(680, player.versionTitle);
  DrawIcon(kPlayerIconFileA, 10, 680);
  DrawIcon(kPlayerIconFileB, 940, 680);
  // The standing style while a trip is chosen and played.
  SetTextStyle(Font::Default, kHorizontal, 1);
}

}  // namespace

void TitleScreenCycle() {
  for (;;) {
    TitleScreen();
    // The player's list clears the file name first; it stays empty when
    // nothing is chosen. The picture comes with the playback's first redraw.
    LoadTrip(TripList::Player, trip);
    if (trip.fileName.empty()) LeavePlayer();
    player.stopRequested = false;
    Playback();
  }
}

ProgramExit PlayerLeaving() { return {0, {"", player.versionTitle, "", ""}}; }

void LeavePlayer() {
  const ProgramExit leaving = PlayerLeaving();
  EndProgram(leaving.code, leaving.lines);
}
