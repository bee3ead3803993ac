// The runtime's KeyPressed and ReadKey, and the shift-state read, over the
// BIOS buffer.
#include "platform/keyboard.h"

#include "platform/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/poll.h"

namespace {

// ReadKey gave the 0 of an extended key; the next ReadKey gives its scan code.
bool scanCodeDue = false;
uint8_t dueScanCode = 0;

}  // namespace

bool KeyPressed() {
  PollInput();
  return scanCodeDue || KeystrokesWaiting() > 0;
}

uint8_t ReadKey() {
  if (scanCodeDue) {
    scanCodeDue = false;
    return dueScanCode;
  }
  uint8_t character = 0, scanCode = 0;
  while (!KeyPressed() || !TakeKeystroke(&character, &scanCode)) {
  }
  // The program took a key, not the mouse: a click it has not read was
  // made while it waited for the keyboard, and does nothing later.
  ForgetUnreadClicks();
  if (character == kKeyExtended) {
    scanCodeDue = true;
    dueScanCode = scanCode;
  }
  return character;
}

uint8_t KeyboardFlags() {
  PollInput();
  return ShiftStateByte();
}
