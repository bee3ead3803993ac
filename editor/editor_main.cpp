// TRAKO, the editor: draws a trip's route over a map picture.
#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "platform/display.h"
#include "platform/program_exit.h"
#include "support/graphics/graphics_setup.h"
#include "support/input/mouse.h"
#include "support/shared/component_check.h"
#include "support/shared/cursor_box.h"
#include "support/shared/message_bar.h"
#include "support/trip/trip_file.h"

namespace {

const char* const kComponents[] = {"TRAKO.EXE", "TRAKO.PAL", "TRAKO_A.DAT", "TRAKO_B.DAT"};

void SetUpMouse() {
  MouseSetup(0, 0, editor.maxX, editor.maxY, static_cast<int16_t>(editor.mouseRatio),
             static_cast<int16_t>(editor.mouseRatio));
  MouseCall(1);
  MouseSetPosition(editor.cursorX, editor.cursorY);
}

void RunEditor() {
  WriteBanner(kEditorTitle);
  for (const char* component : kComponents) ComponentCheck(component);
  // What a killed run's saves left in this folder goes (the screen file's
  // leftovers go when the screen is made).
  RemoveSaveLeftovers(".");

  InitGraphics("TRAKO");
  // Closing the window is the same as F10: unsaved work is offered for saving.
  SetWindowCloseKeys(std::string("\0\x44", 2));
  LoadPalette("TRAKO.PAL");
  RegisterFonts();
  InitEditorState();
  SetUpMouse();

  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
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
