/*
 * Takes a program from its text banner to a graphics screen with palette and fonts, using only the
 * values in the caller's record.
 */
#include "support/shared/program_start.h"

#include "platform/key_buffer.h"
#include "support/graphics/graphics_setup.h"
#include "support/shared/component_check.h"

void StartProgram(const ProgramStart& start) {
  WriteBanner(start.versionTitle);
  for (const std::string& component : start.components) ComponentCheck(component);

  InitGraphics(start.windowTitle);
  // closeExit wins when it is set; closeKeys is then not used.
  if (start.closeExit) {
    SetWindowCloseExit(*start.closeExit);
  } else {
    SetWindowCloseKeys(start.closeKeys);
  }
  LoadPalette(start.paletteFile);
  RegisterFonts();
}
