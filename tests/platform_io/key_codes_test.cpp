// The key names stand for the codes a PC keyboard gave under the BIOS and
// for the codes MapKey gives; the programs compare keys only through them.
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the named key constants to literal numbers, so that a changed constant fails here even
// where the programs, comparing names only, would still agree with themselves. One test walks a
// table of constant and number pairs; the other checks the two-byte string built for an extended
// key. The table's three groups, plain codes, scan codes and mapped codes, are separate number
// spaces, so a number means nothing without its group: 45 is both the minus character and the scan
// code of Alt-X.
struct NamedCode {
  int name;  // the value behind the name
  int code;  // the code as the BIOS (or MapKey) gave it
  const char* what;
};

TEST(KeyCodes, EveryNameIsTheCodeOfItsKey) {
  // Even within the mapped group numbers repeat: F8 and Backspace are both 108, F9 and Tab both
  // 109.
  const NamedCode cases[] = {
      {kKeyExtended, 0, "extended key"},
      {kKeyCtrlB, 2, "Ctrl-B"},
      {kKeyCtrlD, 4, "Ctrl-D"},
      {kKeyCtrlF, 6, "Ctrl-F"},
      {kKeyBackspace, 8, "Backspace"},
      {kKeyTab, 9, "Tab"},
      {kKeyEnter, 13, "Enter"},
      {kKeyCtrlQ, 17, "Ctrl-Q"},
      {kKeyCtrlY, 25, "Ctrl-Y"},
      {kKeyEscape, 27, "Esc"},
      {kKeySpace, 32, "Space"},
      {kKeyPlus, 43, "+"},
      {kKeyMinus, 45, "-"},
      {kKeyDigit0, 48, "0"},
      {kKeyDigit9, 57, "9"},
      {kKeyGrave, 96, "`"},
      {kKeyBlock, 219, "block glyph"},

      {kScanAltX, 45, "Alt-X"},
      {kScanF1, 59, "F1"},
      {kScanF2, 60, "F2"},
      {kScanF3, 61, "F3"},
      {kScanF4, 62, "F4"},
      {kScanF5, 63, "F5"},
      {kScanF6, 64, "F6"},
      {kScanF7, 65, "F7"},
      {kScanF8, 66, "F8"},
      {kScanF9, 67, "F9"},
      {kScanF10, 68, "F10"},
      {kScanHome, 71, "Home"},
      {kScanUp, 72, "Up"},
      {kScanPgUp, 73, "PgUp"},
      {kScanLeft, 75, "Left"},
      {kScanRight, 77, "Right"},
      {kScanEnd, 79, "End"},
      {kScanDown, 80, "Down"},
      {kScanPgDn, 81, "PgDn"},
      {kScanIns, 82, "Ins"},
      {kScanDel, 83, "Del"},
      {kScanCtrlF10, 103, "Ctrl-F10"},
      {kScanAlt1, 120, "Alt-1"},
      {kScanAlt0, 129, "Alt-0"},

      {kMappedIns, 0, "mapped Ins"},
      {kMappedEnd, 1, "mapped End"},
      {kMappedDown, 2, "mapped Down"},
      {kMappedPgDn, 3, "mapped PgDn"},
      {kMappedLeft, 4, "mapped Left"},
      {kMappedRight, 6, "mapped Right"},
      {kMappedHome, 7, "mapped Home"},
      {kMappedUp, 8, "mapped Up"},
      {kMappedPgUp, 9, "mapped PgUp"},
      {kMappedDel, 11, "mapped Del"},
      {kMappedF1, 101, "mapped F1"},
      {kMappedF2, 102, "mapped F2"},
      {kMappedF3, 103, "mapped F3"},
      {kMappedF4, 104, "mapped F4"},
      {kMappedF5, 105, "mapped F5"},
      {kMappedF6, 106, "mapped F6"},
      {kMappedF7, 107, "mapped F7"},
      {kMappedF8, 108, "mapped F8"},
      {kMappedF9, 109, "mapped F9"},
      {kMappedF10, 110, "mapped F10"},
      {kMappedBackspace, 108, "mapped Backspace"},
      {kMappedTab, 109, "mapped Tab"},
  };
  for (const NamedCode& c : cases) EXPECT_EQ(c.name, c.code) << c.what;
}

TEST(KeyCodes, AnExtendedKeyIsZeroThenItsScanCode) {
  // The length 2 is needed: without it the string would end at its leading zero byte and be empty.
  // Hex 44 is 68, F10's scan code.
  EXPECT_EQ(ExtendedKeyCodes(kScanF10), std::string("\0\x44", 2));
  EXPECT_EQ(ExtendedKeyCodes(kScanCtrlF10), std::string("\0\x67", 2));
  // 129 lies above 127, so this also covers a scan code that is negative as a signed char.
  EXPECT_EQ(ExtendedKeyCodes(kScanAlt0), std::string("\0\x81", 2));
}

}  // namespace
