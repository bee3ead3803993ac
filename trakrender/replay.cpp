#include "trakrender/replay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/file_writes.h"
#include "platform/program_exit.h"
#include "platform/run_mode.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "player/playback.h"
#include "player/player_screens.h"
#include "player/player_state.h"
#include "support/graphics/graphics_setup.h"
#include "support/shared/background.h"
#include "support/trip/trip_file.h"
#include "trakrender/input_check.h"

void UseHeadlessMode() {
  // The display layer reads the setting once, at its first question; the
  // window is never asked for, so no input script is read either.
  setenv(kHeadlessVariable, "1", 1);
}

bool OpenReplayScreen(bool panel, std::string* whyNot) {
  if (!HeadlessMode()) {
    *whyNot = "cannot run without a window";
    return false;
  }
  if (!OpenScreen(whyNot)) return false;
  LoadPalette(kPlayerPaletteFile);
  RegisterFonts();
  // The standing text style while the player plays a trip.
  SetTextStyle(Font::Default, kHorizontal, 1);
  StartPlayerAfresh(panel);
  return true;
}

void StartPlayerAfresh(bool panel) {
  InitPlayerState();
  player.panelOn = panel;
}

void CloseReplayScreen() { CloseScreen(); }

bool ReadReplayTrip(const std::string& tripPath, TripDocument& into, std::string* whyNot) {
  ResetTrip(into);
  into.fileName = BaseName(tripPath);
  const TripReadResult read = ReadTripFile(into, tripPath);
  if (!read.unreadable.empty()) {
    *whyNot = "cannot read the trip " + tripPath + ": " + read.unreadable;
  } else if (!read.damage.empty()) {
    *whyNot = "the trip " + tripPath + " is damaged: " + read.damage;
  } else if (!read.pictureFound) {
    const std::string picture = into.backgroundName.str();
    *whyNot = picture.empty() ? "the trip " + tripPath + " names no picture program"
                              : "the picture program " + ShownOnTerminal(picture) + " that " + tripPath +
                                    " names is not in this folder (a file whose third byte is 255)";
  }
  return whyNot->empty();
}

void UseReplayTrip(const TripDocument& loaded) { trip = loaded; }

namespace {

// The pass begun over the screen as it stands.
ReplayWalk BeginWalkHere(bool panel) {
  if (panel) DrawOverPicture();
  BeginWalk();
  if (panel) ShowPassMessage();
  return ReplayWalk{panel, LastElement(), 0, false};
}

}  // namespace

ReplayWalk BeginReplay(bool panel) {
  ResetPlayback();
  RunBackground(trip.backgroundName);
  return BeginWalkHere(panel);
}

ReplayWalk BeginReplayOver(const uint8_t* under, bool panel) {
  ResetPlayback();
  std::memcpy(ScreenPixels(), under, kScreenBytes);
  return BeginWalkHere(panel);
}

void AdvanceReplay(ReplayWalk& walk, int32_t count) {
  if (walk.ended) return;
  const int32_t until = std::min(walk.elements, walk.drawn + std::max<int32_t>(count, 0));
  // At speed 1 every step of the walk moves one element and draws it whole.
  while (walk.drawn < until) {
    player.currentElement = ++walk.drawn;
    DrawStep(true);
  }
  if (walk.drawn == walk.elements) {
    EndPass();
    walk.ended = true;
  }
}
