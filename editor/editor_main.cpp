// TRAKO, the editor: draws a trip's route over a map picture.
#include "editor/colours.h"
#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/start_screen.h"
#include "platform/display.h"
#include "platform/key_codes.h"
#include "platform/program_exit.h"
#include "support/graphics/graphics_setup.h"
#include "support/input/mouse.h"
#include "support/shared/component_check.h"
#include "support/shared/cursor_box.h"
#include "support/shared/message_bar.h"

namespace {

const char* const kComponents[] = {kEditorProgramFile, kEditorPalette, kIconFileA, kIconFileB};

void SetUpMouse() {
  MouseSetup(0, 0, editor.maxX, editor.maxY, static_cast<int16_t>(editor.mouseRatio),
             static_cast<int16_t>(editor.mouseRatio));
  MouseCall(1);
  MouseSetPosition(editor.cursorX, editor.cursorY);
}

void RunEditor() {
  WriteBanner(kEditorTitle);
  for (const char* component : kComponents) ComponentCheck(component);

  InitGraphics("TRAKO");
  // Until a trip is open, closing the window is the start screen's Esc, its
  // only way out (F10 means nothing there).
  SetWindowCloseKeys(std::string(1, static_cast<char>(kKeyEscape)));
  LoadPalette(kEditorPalette);
  RegisterFonts();
  InitEditorState();
  ResetTrip(trip);
  SetUpMouse();

  StartScreen();
  PictureCheck();
  // From here on closing the window is F10: unsaved work is offered for saving.
  SetWindowCloseKeys(ExtendedKeyCodes(kScanF10));

  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  PickColour();
  ShowMessage("Vytaj pri praci s Editorom Trakov.  (haha)");
  DrawCursor();
  MainLoop();

  EndProgram(0);
}

}  // namespace

int main() {
  try {
    RunEditor();
  } catch (const ProgramExit& exit) {
    return FinishProgram(exit);
  }
  return 0;
}
