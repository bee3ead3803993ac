// The player's run-time values, one set of globals for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw.h"

constexpr const char* kPlayerTitle = "TRAKPL 0.1 beta testovacia verzia";

struct PlayerState {
  std::string versionTitle = kPlayerTitle;
  std::string programFileName = "TRAKPL.EXE";
  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t markerX = 0;
  int16_t markerY = 0;
  int16_t prevX = 0;
  int16_t prevY = 0;
  int32_t currentElement = 1;
  double speed = 1.0;
  double stepAccumulator = 0;
  uint16_t passCount = 0;
  bool stopRequested = false;
  bool panelOn = true;
  bool trackOn = true;
  bool ringOn = true;
  uint8_t lastKey = 0;
  int16_t cursorBoxSize = 30;
  ScreenImage cursorImage;
};

extern PlayerState player;

void InitPlayerState();
