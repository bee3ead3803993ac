/*
 * Prepares the graphics at start-up: the screen and window, the palette and the stroke fonts; a
 * failed screen, window or font ends the program.
 */
#include "support/graphics/graphics_setup.h"

#include "platform/draw.h"
#include "platform/input_source.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "support/files/file_helpers.h"

void InitGraphics(const std::string& windowTitle) {
  std::string whyNot;
  // The window is opened only once the screen is there, so whyNot holds the reason of the step
  // that failed.
  if (!OpenScreen(&whyNot) || !OpenDisplay(windowTitle, &whyNot)) EndProgram(1, {whyNot});
}

void LoadPalette(const std::string& fileName) {
  // Zeroed on every load: a short file leaves nothing of an earlier palette.
  uint8_t table[kPaletteBytes] = {};
  const std::string bytes = ReadFileStart(fileName, sizeof table);
  // copy does not know the table's size, so ReadFileStart must return no more than the bytes asked
  // for.
  bytes.copy(reinterpret_cast<char*>(table), bytes.size());
  SetVgaPalette(table);
}

void SetVgaPalette(const uint8_t table[kPaletteBytes]) { SetPaletteEntries(table); }

void RegisterFonts() {
  struct LinkedFont {
    Font font;
    const char* name;
  };
  static const LinkedFont kLinkedFonts[] = {
      {Font::Gothic, "Gothic"},
      {Font::SansSerif, "SansSerif"},
      {Font::Small, "Small"},
      {Font::Triplex, "Triplex"},
  };
  for (const LinkedFont& linked : kLinkedFonts) {
    if (RegisterStrokeFont(linked.font) < 0)
      EndProgram(1, {std::string(" FNTpismo - zleje - ") + linked.name + ": " + GraphErrorText(GraphResult())});
  }
}
