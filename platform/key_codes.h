// The key codes the programs read, named once. ReadKey gives a character
// code, or 0 and then the key's BIOS scan code for an extended key; MapKey
// folds both into the compact codes at the end. Characters and scan codes
// share one byte range, so several names below have the same value on
// purpose ("H" is 72 and so is the Up arrow's scan code).
#pragma once

#include <cstdint>
#include <string>

// Character codes.
constexpr uint8_t kKeyExtended = 0;  // the first code of an extended key
constexpr uint8_t kKeyCtrlB = 2;
constexpr uint8_t kKeyCtrlD = 4;
constexpr uint8_t kKeyCtrlF = 6;
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyCtrlQ = 17;
constexpr uint8_t kKeyCtrlY = 25;
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyPlus = 43;
constexpr uint8_t kKeyMinus = 45;
constexpr uint8_t kKeyDigit0 = 48;
constexpr uint8_t kKeyDigit9 = 57;
constexpr uint8_t kKeyGrave = 96;
constexpr uint8_t kKeyBlock = 219;  // the solid block glyph of code page 437

// Scan codes: the second code of an extended key.
constexpr uint8_t kScanAltX = 45;
constexpr uint8_t kScanF1 = 59;
constexpr uint8_t kScanF2 = 60;
constexpr uint8_t kScanF3 = 61;
constexpr uint8_t kScanF4 = 62;
constexpr uint8_t kScanF5 = 63;
constexpr uint8_t kScanF6 = 64;
constexpr uint8_t kScanF7 = 65;
constexpr uint8_t kScanF8 = 66;
constexpr uint8_t kScanF9 = 67;
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPgUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPgDn = 81;
constexpr uint8_t kScanIns = 82;
constexpr uint8_t kScanDel = 83;
constexpr uint8_t kScanCtrlF10 = 103;
constexpr uint8_t kScanAlt1 = 120;  // Alt-1 .. Alt-9 are 120 .. 128
constexpr uint8_t kScanAlt0 = 129;

// What MapKey gives: the navigation keys become the digits of their places
// on the numeric keypad (Del 11), F1..F10 become 101..110, and Backspace and
// Tab the codes of F8 and F9.
constexpr uint8_t kMappedIns = 0;
constexpr uint8_t kMappedEnd = 1;
constexpr uint8_t kMappedDown = 2;
constexpr uint8_t kMappedPgDn = 3;
constexpr uint8_t kMappedLeft = 4;
constexpr uint8_t kMappedRight = 6;
constexpr uint8_t kMappedHome = 7;
constexpr uint8_t kMappedUp = 8;
constexpr uint8_t kMappedPgUp = 9;
constexpr uint8_t kMappedDel = 11;
constexpr uint8_t kMappedF1 = 101;
constexpr uint8_t kMappedF2 = 102;
constexpr uint8_t kMappedF3 = 103;
constexpr uint8_t kMappedF4 = 104;
constexpr uint8_t kMappedF5 = 105;
constexpr uint8_t kMappedF6 = 106;
constexpr uint8_t kMappedF7 = 107;
constexpr uint8_t kMappedF8 = 108;
constexpr uint8_t kMappedF9 = 109;
constexpr uint8_t kMappedF10 = 110;
constexpr uint8_t kMappedBackspace = 108;
constexpr uint8_t kMappedTab = 109;

// The two codes an extended key puts in the key buffer.
inline std::string ExtendedKeyCodes(uint8_t scanCode) {
  return std::string{static_cast<char>(kKeyExtended), static_cast<char>(scanCode)};
}
