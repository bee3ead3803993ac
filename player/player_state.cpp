/*
 * Holds the player's two globals and their start values; InitPlayerState needs the graphics
 * running, since it reads the screen extent and centres the marker.
 */
#include "player/player_state.h"

#include <algorithm>

#include "support/shared/cursor_box.h"

PlayerState player;
TripDocument trip;

void InitPlayerState() {
  player = PlayerState{};
  player.maxX = static_cast<int16_t>(GetMaxX());
  player.maxY = static_cast<int16_t>(GetMaxY());
  player.markerX = player.maxX / 2;
  player.markerY = player.maxY / 2;
  player.cursorImage = AllocateCursorImage();
  trip.fileName = "";
  trip.backgroundName = "";
}

int32_t LastElement() { return std::min<int32_t>(trip.segmentCount, kMaxSegments); }
