#include "support/input/keys.h"

#include "platform/key_codes.h"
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
    {kScanF1,        kMappedF1},
    {kScanF2,        kMappedF2},
    {kScanF3,        kMappedF3},
    {kScanF4,        kMappedF4},
    {kScanF5,        kMappedF5},
    {kScanF6,        kMappedF6},
    {kScanF7,        kMappedF7},
    {kScanF8,        kMappedF8},
    {kScanF9,        kMappedF9},
    {kScanF10,       kMappedF10},
    {kScanUp,        kMappedUp},
    {kScanDown,      kMappedDown},
    {kScanLeft,      kMappedLeft},
    {kScanRight,     kMappedRight},
    {kScanHome,      kMappedHome},
    {kScanPgUp,      kMappedPgUp},
    {kScanEnd,       kMappedEnd},
    {kScanPgDn,      kMappedPgDn},
    {kScanIns,       kMappedIns},
    {kScanDel,       kMappedDel},
    {kKeyBackspace,  kMappedBackspace},
    {kKeyTab,        kMappedTab},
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
