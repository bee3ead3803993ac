// The BIOS keyboard buffer and shift-state byte, fed by the window's events
// or the headless script.
#include "platform/key_buffer.h"

#include <array>
#include <optional>

#include "platform/code_page_437.h"
#include "platform/key_codes.h"

namespace {

// One keystroke as the BIOS stored it: a character, or 0 and a scan code.
struct Keystroke {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

std::array<Keystroke, kKeyBufferKeystrokes> buffer{};
int first = 0;
int waiting = 0;

bool leftShiftHeld = false;
bool rightShiftHeld = false;
bool ctrlHeld = false;
bool altHeld = false;

std::string closeKeys;
std::optional<ProgramExit> closeExit;
bool closeIsRequest = false;
bool closeRequested = false;

// A full buffer loses the keystroke, as the BIOS did (it beeped).
void StoreKeystroke(Keystroke keystroke) {
  if (waiting == kKeyBufferKeystrokes) return;
  buffer[(first + waiting) % kKeyBufferKeystrokes] = keystroke;
  ++waiting;
}

}  // namespace


void KeyDown(KeyId key, bool shift, bool ctrl, bool alt) { PushKeyCodes(KeyCodesFor(key, shift, ctrl, alt)); }

// Control codes have glyphs in the font, but a typed glyph must not act as a
// key (a typed U+266A would otherwise be Enter), so only codes 32..126 and
// 128..255 are stored.
void TextTyped(const std::string& utf8) {
  if (ctrlHeld || altHeld) return;
  std::size_t at = 0;
  while (at < utf8.size()) {
    int code = Cp437FromUnicode(NextCodePoint(utf8, at));
    if (code < 32 || code == 127) continue;
    StoreKeystroke({static_cast<uint8_t>(code), 0});
  }
}

void SetModifiers(bool leftShift, bool rightShift, bool ctrl, bool alt) {
  leftShiftHeld = leftShift;
  rightShiftHeld = rightShift;
  ctrlHeld = ctrl;
  altHeld = alt;
}

void PushKeyCodes(const std::string& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto code = static_cast<uint8_t>(codes[i]);
    if (code == kKeyExtended && i + 1 < codes.size()) {
      StoreKeystroke({kKeyExtended, static_cast<uint8_t>(codes[++i])});
    } else {
      StoreKeystroke({code, 0});
    }
  }
}

void DropTypedKeys() {
  first = 0;
  waiting = 0;
}

int KeystrokesWaiting() { return waiting; }

void SetWindowCloseKeys(const std::string& codes) {
  closeKeys = codes;
  closeExit.reset();
  closeIsRequest = false;
}

void SetWindowCloseExit(const ProgramExit& ending) {
  closeKeys.clear();
  closeExit = ending;
  closeIsRequest = false;
}

void SetWindowCloseRequested() {
  closeKeys.clear();
  closeExit.reset();
  closeIsRequest = true;
}

bool TakeWindowCloseRequest() {
  const bool requested = closeRequested;
  closeRequested = false;
  return requested;
}

void WindowClosed() {
  if (closeExit) EndProgram(closeExit->code, closeExit->lines);
  if (closeIsRequest) {
    closeRequested = true;
    return;
  }
  PushKeyCodes(closeKeys);
}

bool TakeKeystroke(uint8_t* character, uint8_t* scanCode) {
  if (waiting == 0) return false;
  *character = buffer[first].character;
  *scanCode = buffer[first].scanCode;
  first = (first + 1) % kKeyBufferKeystrokes;
  --waiting;
  return true;
}

uint8_t ShiftStateByte() {
  uint8_t flags = 0;
  if (rightShiftHeld) flags |= kRightShiftBit;
  if (leftShiftHeld) flags |= kLeftShiftBit;
  if (ctrlHeld) flags |= kCtrlBit;
  if (altHeld) flags |= kAltBit;
  return flags;
}
