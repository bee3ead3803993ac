// TRAKO, the editor: draws a trip's route over a map picture.
#include "editor/colours.h"
#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/exit_report.h"
#include "editor/main_loop.h"
#include "editor/recovery.h"
#include "editor/start_screen.h"
#include "platform/key_buffer.h"
#include "platform/key_codes.h"
#include "platform/program_exit.h"
#include "support/input/mouse.h"
#include "support/shared/cursor_box.h"
#include "support/shared/message_bar.h"
#include "support/shared/program_start.h"
#include "support/trip/trip_file.h"

namespace {

void SetUpMouse() {
  MouseSetup(0, 0, editor.maxX, editor.maxY, static_cast<int16_t>(editor.mouseRatio),
             static_cast<int16_t>(editor.mouseRatio));
  MouseCall(1);
  MouseSetPosition(editor.cursorX, editor.cursorY);
}

void RunEditor() {
  StartProgram({
      .versionTitle = kEditorTitle,
      .components = {kEditorProgramFile, kEditorPalette, kIconFileA, kIconFileB},
      .windowTitle = "TRAKO",
      // Until a trip is open, closing the window is the start screen's Esc,
      // its only way out (F10 means nothing there).
      .closeKeys = std::string(1, static_cast<char>(kKeyEscape)),
      .paletteFile = kEditorPalette,
  });
  KeepUnsavedWorkOnEndingSignals();
  // What a killed run's saves left in this folder goes (the screen file's
  // leftovers went when the screen was made).
  RemoveSaveLeftovers(".");
  InitEditorState();
  ResetTrip(trip);
  SetUpMouse();

  StartScreen();
  PictureCheck();
  // From here on closing the window is F10, taken by the main loop between
  // commands: unsaved work is offered for saving.
  SetWindowCloseRequested();

  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  PickColour();
  ShowMessage("Vytaj pri praci s Editorom Trakov.  (haha)");
  DrawCursor();
  MainLoop();

  // The report comes on the text screen, after the window has gone.
  EndProgram(0, ExitReport());
}

}  // namespace

int main() { return ProgramMain(RunEditor); }
