// The editor's run-time values, one set of globals for the whole run, and the
// one trip it holds beside them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw.h"
#include "support/trip/trip_document.h"

constexpr const char* kEditorTitle = "TRAKO 0.1 beta testovacia verzia";
constexpr const char* kEditorProgramFile = "TRAKO.EXE";
constexpr const char* kEditorPalette = "TRAKO.PAL";
constexpr const char* kIconFileA = "TRAKO_A.DAT";
constexpr const char* kIconFileB = "TRAKO_B.DAT";

// "+" raises the mouse ratio by a tenth each time; it stops here, the
// largest ratio the mouse driver takes (a signed 16-bit register), so the
// ratio never wraps round to a fast mouse.
constexpr uint16_t kMaxMouseRatio = 32767;

struct EditorState {
  int16_t cursorX = 0;
  int16_t cursorY = 0;
  int16_t prevX = 0;  // the cursor at the last pass that drew
  int16_t prevY = 0;
  int16_t buttons = 0;  // mouse button mask read at the start of each pass
  uint16_t mouseRatio = 30;  // mickeys per 8 pixels, both axes
  int16_t maxX = 0;
  int16_t maxY = 0;
  int32_t cornerPointX = 50;  // far end of the corner pointer line
  int32_t cornerPointY = 50;
  uint8_t currentColour = 255;
  uint8_t colourUnderCursor = 255;
  uint8_t colourMemory[11] = {};  // slots 1..10
  int16_t cursorBoxSize = 30;
  ScreenImage cursorImage;
  bool drawingOn = false;
  bool saved = true;
  bool quitRequested = false;
  bool snapActive = false;  // a Shift, Ctrl or Alt key was held on the previous pass
  bool magnifierOn = true;
  bool paletteOn = true;
  uint8_t lastKey = 0;
  std::string fileExtension = ".TRP";
  std::string programFileName = kEditorProgramFile;
  std::string versionTitle = kEditorTitle;
};

extern EditorState editor;
extern TripDocument trip;

// Sets every field to its initial value (after the graphics set-up, which
// gives the screen extent) and allocates the cursor's save-under buffer.
void InitEditorState();
