// TRAKO, the editor: draws a trip's route over a map picture.
#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "platform/key_codes.h"
#include "platform/program_exit.h"
#include "support/input/mouse.h"
#include "support/shared/cursor_box.h"
#include "support/shared/message_bar.h"
#include "support/shared/program_start.h"
#include "support/trip/trip_file.h"

namespace {

constexpr const char* kPaletteFile = "TRAKO.PAL";

void SetUpMouse() {
  MouseSetup(0, 0, editor.maxX, editor.maxY, static_cast<int16_t>(editor.mouseRatio),
             static_cast<int16_t>(editor.mouseRatio));
  MouseCall(1);
  MouseSetPosition(editor.cursorX, editor.cursorY);
}

void RunEditor() {
  StartProgram({
      .versionTitle = kEditorTitle,
      .components = {"TRAKO.EXE", kPaletteFile, "TRAKO_A.DAT", "TRAKO_B.DAT"},
      .windowTitle = "TRAKO",
      // Closing the window is the same as F10.
      .closeKeys = ExtendedKeyCodes(kScanF10),
      .paletteFile = kPaletteFile,
  });
  // What a killed run's saves left in this folder goes (the screen file's
  // leftovers went when the screen was made).
  RemoveSaveLeftovers(".");
  InitEditorState();
  SetUpMouse();

  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  ShowMessage("Vytaj pri praci s Editorom Trakov.  (haha)");
  DrawCursor();
  MainLoop();

  EndProgram(0);
}

}  // namespace

int main() { return ProgramMain(RunEditor); }
