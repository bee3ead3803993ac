// The player's run-time values, one set of globals for the whole run, and
// the one trip it holds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw.h"
#include "support/trip/trip_document.h"

constexpr const char* kPlayerTitle = "TRAKPL 0.1 beta testovacia verzia";
constexpr const char* kPlayerProgramFile = "TRAKPL.EXE";
constexpr const char* kPlayerPaletteFile = "TRAKPL.PAL";
constexpr const char* kPlayerIconFileA = "TRAKPL_A.DAT";
constexpr const char* kPlayerIconFileB = "TRAKPL_B.DAT";

struct PlayerState {
  std::string versionTitle = kPlayerTitle;
  std::string programFileName = kPlayerProgramFile;
  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t markerX = 0;  // start point of the element shown last
  int16_t markerY = 0;
  int16_t prevX = 0;  // the marker before the last step: where its box goes back
  int16_t prevY = 0;
  int32_t currentElement = 1;
  double speed = 1.0;  // elements per step, negative backwards
  double stepAccumulator = 0;  // movement earned and not yet taken
  uint16_t passCount = 0;  // completed passes; shifts the notes' colours
  bool stopRequested = false;
  bool panelOn = true;  // status line, magnifier, marker, borders and icons
  bool trackOn = true;
  bool ringOn = true;
  uint8_t lastKey = 0;
  int16_t cursorBoxSize = 30;
  ScreenImage cursorImage;
  // The screen was repainted under the marker: its saved box no longer
  // belongs there and is taken afresh at the next step instead of put back.
  bool boxStale = false;
};

extern PlayerState player;
extern TripDocument trip;

// Sets every field to its initial value (after the graphics set-up, which
// gives the screen extent), empties the trip's file and background names and
// allocates the marker's save-under buffer.
void InitPlayerState();

// The last element the walk may show: segmentCount, within the track's capacity.
int32_t LastElement();
