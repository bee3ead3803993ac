#include "editor/key_dispatcher.h"

#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/files/text_helpers.h"

namespace {

void QuitCommand() { editor.quitRequested = true; }

void ExtendedKeyAction(uint8_t scanCode) {
  switch (scanCode) {
    case kScanF10: QuitCommand(); break;
    // Ends the main loop after this pass with no question and no save.
    case kScanCtrlF10: editor.quitRequested = true; break;
    default: break;
  }
}

void DiscardWaitingKeys() {
  while (KeyPressed()) ReadKey();
}

}  // namespace

void KeyDispatcher() {
  editor.lastKey = UpperCaseKey(ReadKey());
  if (editor.lastKey == kKeyExtended) {
    editor.lastKey = ReadKey();
    ExtendedKeyAction(editor.lastKey);
  }
  DrawCursor();
  DiscardWaitingKeys();
}
