#include "editor/quit.h"

#include "editor/editor_state.h"
#include "editor/save_dialog.h"
#include "support/shared/quit_question.h"

void QuitCommand() {
  editor.quitRequested = true;
  if (!editor.saved) {
    // The failure message stays on the bar and editing goes on.
    if (SaveDialog() == SaveOutcome::Failed) editor.quitRequested = false;
    return;
  }
  if (!ConfirmQuit()) editor.quitRequested = false;
}

void QuitAtOnce() { editor.quitRequested = true; }
