#include "support/input/keys.h"

#include "platform/keyboard.h"

namespace {

struct KeyMapping {
  uint8_t input;
  uint8_t result;
};

// Navigation keys map to the digits of their places on the numeric keypad
// (Del to 11), function keys to 100 + their number, and Backspace and Tab to
// the codes of F8 and F9. Letters that share these codes (H, P, K, M, G, O,
// I, Q, R, S and A..D) map the same way on purpose: the callers rely on it.
constexpr KeyMapping kKeyMap[] = {
    {59, 101}, {60, 102}, {61, 103}, {62, 104}, {63, 105},  // F1..F5
    {64, 106}, {65, 107}, {66, 108}, {67, 109}, {68, 110},  // F6..F10
    {72, 8},                                                // Up
    {80, 2},                                                // Down
    {75, 4},                                                // Left
    {77, 6},                                                // Right
    {71, 7},                                                // Home
    {73, 9},                                                // PgUp
    {79, 1},                                                // End
    {81, 3},                                                // PgDn
    {82, 0},                                                // Ins
    {83, 11},                                               // Del
    {8, 108},                                               // Backspace
    {9, 109},                                               // Tab
};

}  // namespace

uint8_t MapKey(uint8_t code) {
  for (const KeyMapping& mapping : kKeyMap)
    if (mapping.input == code) return mapping.result;
  return code;
}

bool RightShiftDown() { return (KeyboardFlags() & kRightShiftBit) != 0; }
bool LeftShiftDown() { return (KeyboardFlags() & kLeftShiftBit) != 0; }
bool ShiftDown() { return LeftShiftDown() || RightShiftDown(); }
bool CtrlDown() { return (KeyboardFlags() & kCtrlBit) != 0; }
bool AltDown() { return (KeyboardFlags() & kAltBit) != 0; }
