#include "editor/key_dispatcher.h"

#include <cstdint>
#include <string>

#include "editor/colours.h"
#include "editor/cursor.h"
#include "editor/editor_state.h"
#include "editor/help.h"
#include "editor/load_command.h"
#include "editor/new_command.h"
#include "editor/notes.h"
#include "editor/preview.h"
#include "editor/quit.h"
#include "editor/redraw.h"
#include "editor/save_dialog.h"
#include "editor/save_trip.h"
#include "editor/status_line.h"
#include "editor/track.h"
#include "editor/trip_details_entry.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/files/text_helpers.h"
#include "support/input/keys.h"
#include "support/input/mouse.h"
#include "support/shared/message_bar.h"

namespace {

void SaveCommand() { SaveDialog(); }

void TogglePalette() {
  editor.paletteOn = !editor.paletteOn;
  RedrawScreen();
}

void ToggleMagnifier() {
  editor.magnifierOn = !editor.magnifierOn;
  RedrawScreen();
}

void ToggleDrawingByKey() {
  ToggleDrawing();
  Delay(200);
}

// A larger ratio moves the cursor less for the same mouse movement.
void RaiseMouseRatio() {
  const unsigned raised = editor.mouseRatio + editor.mouseRatio / 10u;
  editor.mouseRatio = static_cast<uint16_t>(raised > kMaxMouseRatio ? kMaxMouseRatio : raised);
}

void LowerMouseRatio() {
  if (editor.mouseRatio > 10) editor.mouseRatio = static_cast<uint16_t>(editor.mouseRatio - editor.mouseRatio / 10);
}

struct KeyAction {
  uint8_t code;
  void (*action)();
};

// Plain keys, upper-cased.
const KeyAction kPlainKeys[] = {
    {kKeyEnter, PickColour},
    {kKeyTab, TogglePalette},
    {kKeyCtrlQ, QuitCommand},
    {kKeySpace, ToggleDrawingByKey},
    {kKeyPlus, RaiseMouseRatio},
    {kKeyMinus, LowerMouseRatio},
    {'D', EnterTripDate},
    {'H', ShowHelp},
    {'K', EnterDistance},
    {'L', LoadCommand},
    {'N', NewCommand},
    {'P', EnterDescription},
    {'R', RedrawScreen},
    {'S', SaveCommand},
    {'T', EnterTripText},
    {'U', ToggleMagnifier},
    {'W', PlaceNote},
    {'Z', Preview},
};

// Extended keys, by scan code. Alt-1 .. Alt-0 are handled after the table.
const KeyAction kExtendedKeys[] = {
    {kScanF1, ShowHelp},
    {kScanF2, SaveCommand},
    {kScanF3, LoadCommand},
    {kScanF4, NewCommand},
    {kScanF6, QuickSave},
    {kScanF10, QuitCommand},
    {kScanAltX, QuitCommand},
    {kScanCtrlF10, QuitAtOnce},
    {kScanDel, [] { RecallColour(1); }},
    {kScanEnd, [] { RecallColour(2); }},
    {kScanPgDn, [] { RecallColour(3); }},
};

template <std::size_t N>
void Act(const KeyAction (&table)[N], uint8_t code) {
  for (const KeyAction& entry : table)
    if (entry.code == code) {
      entry.action();
      return;
    }
}

// The tail reads lastKey through MapKey whatever its kind, so the letters
// and Ctrl keys that share the arrows' codes (H, K, M, P; Ctrl-B, D, F) move
// the cursor too. Deliberate.
void MoveCursorByKey() {
  switch (MapKey(editor.lastKey)) {
    case kMappedUp: editor.cursorY = static_cast<int16_t>(editor.cursorY - 20); break;
    case kMappedDown: editor.cursorY = static_cast<int16_t>(editor.cursorY + 20); break;
    case kMappedLeft: editor.cursorX = static_cast<int16_t>(editor.cursorX - 20); break;
    case kMappedRight: editor.cursorX = static_cast<int16_t>(editor.cursorX + 20); break;
    default: break;
  }
}

// Also for extended keys whose scan code lies in the digits' range (Alt-B
// recalls slot 10, Alt-N slot 1). Deliberate.
void RecallColourByDigit() {
  if (!InRange(kKeyDigit0, editor.lastKey, kKeyDigit9)) return;
  const int digit = editor.lastKey - kKeyDigit0;
  ShowMessage("Bola vyvolana farba z pozocie " + std::to_string(digit));
  RecallColour(digit == 0 ? 10 : digit);
}

void DiscardWaitingKeys() {
  while (KeyPressed()) ReadKey();
}

void ActOnExtendedKey(uint8_t scanCode) {
  editor.lastKey = scanCode;
  Act(kExtendedKeys, editor.lastKey);
  if (InRange(kScanAlt1, editor.lastKey, kScanAlt0)) {
    const int slot = editor.lastKey - kScanAlt1 + 1;
    StoreColour(slot);
    ShowMessage("Bola ulozena aktualna farba do pozicie " + std::to_string(slot));
  }
}

// What every key runs after its action.
void KeyTail() {
  DrawCursor();
  MoveCursorByKey();
  RecallColourByDigit();
  ColourBox();
  StatusLine();
  const int16_t ratio = static_cast<int16_t>(editor.mouseRatio);
  MouseSetup(0, 0, editor.maxX, editor.maxY, ratio, ratio);
  MouseSetPosition(editor.cursorX, editor.cursorY);
  DiscardWaitingKeys();
}

}  // namespace

void KeyDispatcher() {
  editor.lastKey = UpperCaseKey(ReadKey());
  if (editor.lastKey == kKeyExtended) {
    ActOnExtendedKey(ReadKey());
  } else {
    Act(kPlainKeys, editor.lastKey);
  }
  KeyTail();
}

void DispatchExtendedKey(uint8_t scanCode) {
  ActOnExtendedKey(scanCode);
  KeyTail();
}
