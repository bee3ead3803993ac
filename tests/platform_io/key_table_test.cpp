// The keyboard as the programs read it: the codes each key gives in its four
// states, typed text in code page 437, the shift-state byte and the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/platform_io/key_codes.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadEverything();
    DropTypedKeys();
    SetModifiers(false, false, false, false);
  }
};

struct StateCase {
  KeyId key;
  bool shift, ctrl, alt;
  std::string codes;
  const char* what;
};

TEST_F(Keyboard, KeysGiveTheirCodesInEachState) {
  const StateCase cases[] = {
      {KeyId::X, false, false, true, Extended(45), "Alt-X"},
      {KeyId::Q, false, false, true, Extended(16), "Alt-Q"},
      {KeyId::A, false, false, true, Extended(30), "Alt-A"},
      {KeyId::L, false, false, true, Extended(38), "Alt-L"},
      {KeyId::Z, false, false, true, Extended(44), "Alt-Z"},
      {KeyId::M, false, false, true, Extended(50), "Alt-M"},
      {KeyId::P, false, false, true, Extended(25), "Alt-P"},
      {KeyId::Minus, false, false, true, Extended(130), "Alt-minus"},
      {KeyId::Equals, false, false, true, Extended(131), "Alt-equals"},
      {KeyId::Up, false, false, false, Extended(72), "Up"},
      {KeyId::Down, false, false, false, Extended(80), "Down"},
      {KeyId::Left, false, false, false, Extended(75), "Left"},
      {KeyId::Right, false, false, false, Extended(77), "Right"},
      {KeyId::Home, false, false, false, Extended(71), "Home"},
      {KeyId::End, false, false, false, Extended(79), "End"},
      {KeyId::PageUp, false, false, false, Extended(73), "PgUp"},
      {KeyId::PageDown, false, false, false, Extended(81), "PgDn"},
      {KeyId::Insert, false, false, false, Extended(82), "Ins"},
      {KeyId::Delete, false, false, false, Extended(83), "Del"},
      {KeyId::Up, true, false, false, Extended(72), "Shift-Up"},
      {KeyId::Left, false, true, false, Extended(115), "Ctrl-Left"},
      {KeyId::Right, false, true, false, Extended(116), "Ctrl-Right"},
      {KeyId::Home, false, true, false, Extended(119), "Ctrl-Home"},
      {KeyId::End, false, true, false, Extended(117), "Ctrl-End"},
      {KeyId::PageUp, false, true, false, Extended(132), "Ctrl-PgUp"},
      {KeyId::PageDown, false, true, false, Extended(118), "Ctrl-PgDn"},
      {KeyId::Enter, false, false, false, "\r", "Enter"},
      {KeyId::Enter, false, true, false, "\n", "Ctrl-Enter"},
      {KeyId::KeypadEnter, false, false, false, "\r", "keypad Enter"},
      {KeyId::Escape, false, false, false, "\x1b", "Esc"},
      {KeyId::Tab, false, false, false, "\t", "Tab"},
      {KeyId::Tab, true, false, false, Extended(15), "Shift-Tab"},
      {KeyId::Backspace, false, false, false, "\b", "Backspace"},
      {KeyId::Backspace, false, true, false, "\x7f", "Ctrl-Backspace"},
      {KeyId::Space, false, true, false, " ", "Ctrl-Space"},
      {KeyId::X, true, true, true, Extended(45), "Alt wins over Ctrl and Shift"},
      {KeyId::C, true, true, false, "\x03", "Ctrl wins over Shift"},
      // Printable keys type text instead; F11 and F12 belong to the window.
      {KeyId::A, false, false, false, "", "a"},
      {KeyId::A, true, false, false, "", "Shift-a"},
      {KeyId::Digit1, false, false, false, "", "1"},
      {KeyId::Space, false, false, false, "", "Space"},
      {KeyId::F11, false, false, false, "", "F11"},
      {KeyId::F12, false, true, false, "", "Ctrl-F12"},
  };
  for (const StateCase& c : cases) {
    KeyDown(c.key, c.shift, c.ctrl, c.alt);
    EXPECT_EQ(ReadEverything(), c.codes) << c.what;
  }
}

TEST_F(Keyboard, FunctionKeysInAllFourStates) {
  struct Row {
    KeyId key;
    int normal, shift, ctrl, alt;
  };
  const Row rows[] = {
      {KeyId::F1, 59, 84, 94, 104},  {KeyId::F2, 60, 85, 95, 105},  {KeyId::F3, 61, 86, 96, 106},
      {KeyId::F4, 62, 87, 97, 107},  {KeyId::F5, 63, 88, 98, 108},  {KeyId::F6, 64, 89, 99, 109},
      {KeyId::F7, 65, 90, 100, 110}, {KeyId::F8, 66, 91, 101, 111}, {KeyId::F9, 67, 92, 102, 112},
      {KeyId::F10, 68, 93, 103, 113},
  };
  for (const Row& row : rows) {
    int index = static_cast<int>(row.key) - static_cast<int>(KeyId::F1) + 1;
    KeyDown(row.key, false, false, false);
    EXPECT_EQ(ReadEverything(), Extended(row.normal)) << "F" << index;
    KeyDown(row.key, true, false, false);
    EXPECT_EQ(ReadEverything(), Extended(row.shift)) << "Shift-F" << index;
    KeyDown(row.key, false, true, false);
    EXPECT_EQ(ReadEverything(), Extended(row.ctrl)) << "Ctrl-F" << index;
    KeyDown(row.key, false, false, true);
    EXPECT_EQ(ReadEverything(), Extended(row.alt)) << "Alt-F" << index;
  }
}

TEST_F(Keyboard, AltDigitsRunFrom120ForOneTo129ForZero) {
  const KeyId digits[] = {KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4, KeyId::Digit5,
                          KeyId::Digit6, KeyId::Digit7, KeyId::Digit8, KeyId::Digit9, KeyId::Digit0};
  const int codes[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129};
  for (int i = 0; i < 10; ++i) {
    KeyDown(digits[i], false, false, true);
    EXPECT_EQ(ReadEverything(), Extended(codes[i])) << "Alt-" << (i + 1) % 10;
  }
}

TEST_F(Keyboard, CtrlLettersAreOneToTwentySix) {
  const KeyId letters[] = {KeyId::A, KeyId::B, KeyId::C, KeyId::D, KeyId::E, KeyId::F, KeyId::G,
                           KeyId::H, KeyId::I, KeyId::J, KeyId::K, KeyId::L, KeyId::M, KeyId::N,
                           KeyId::O, KeyId::P, KeyId::Q, KeyId::R, KeyId::S, KeyId::T, KeyId::U,
                           KeyId::V, KeyId::W, KeyId::X, KeyId::Y, KeyId::Z};
  for (int i = 0; i < 26; ++i) {
    KeyDown(letters[i], false, true, false);
    EXPECT_EQ(ReadEverything(), std::string(1, static_cast<char>(i + 1))) << "Ctrl-" << char('A' + i);
  }
}

struct TextCase {
  const char* typed;  // UTF-8
  std::string stored;
  const char* what;
};

TEST_F(Keyboard, TypedTextIsStoredInCodePage437) {
  const TextCase cases[] = {
      {"a", "a", "ASCII letter"},
      {"Z9 !~", "Z9 !~", "ASCII"},
      {"\u00E9", "\x82", "e acute"},
      {"\u00E1\u00ED\u00F3\u00FA", "\xA0\xA1\xA2\xA3", "a, i, o, u acute"},
      {"\u00E4\u00F4\u00FC\u00C4\u00D6\u00DC", "\x84\x93\x81\x8E\x99\x9A", "umlauts and circumflex"},
      {"\u00C7\u00F1\u00DF\u00A3\u00B0", "\x80\xA4\xE1\x9C\xF8", "cedilla, tilde, sharp s, pound, degree"},
      {"\u2588\u2591", "\xDB\xB0", "block graphics"},
      {"\u010D", "", "c caron has no byte"},
      {"\u017Eab\u0165", "ab", "z and t caron are lost, the rest stays"},
      {"\u20AC", "", "euro sign has no byte"},
      {"\u266A", "", "a glyph of a control code does not act as the key"},
      {"\xFF" "a", "a", "malformed UTF-8 is skipped"},
  };
  for (const TextCase& c : cases) {
    TextTyped(c.typed);
    EXPECT_EQ(ReadEverything(), c.stored) << c.what;
  }
}

TEST_F(Keyboard, NoTextWhileCtrlOrAltIsHeld) {
  SetModifiers(false, false, true, false);
  TextTyped("a");
  EXPECT_EQ(ReadEverything(), "") << "Ctrl";
  SetModifiers(false, false, false, true);
  TextTyped("a");
  EXPECT_EQ(ReadEverything(), "") << "Alt";
  SetModifiers(true, true, false, false);
  TextTyped("A");
  EXPECT_EQ(ReadEverything(), "A") << "Shift types";
}

TEST_F(Keyboard, Cp437OfEveryHighByteComesBack) {
  // Whole rows of the code page as Unicode text, with their bytes, in halves
  // that fit the buffer.
  const TextCase rows[] = {
      {"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7", "\x80\x81\x82\x83\x84\x85\x86\x87", "80..87"},
      {"\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5", "\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F", "88..8F"},
      {"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4", "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7", "E0..E7"},
      {"\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229", "\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF", "E8..EF"},
      {"\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248", "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7", "F0..F7"},
      {"\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0", "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF", "F8..FF"},
  };
  for (const TextCase& row : rows) {
    TextTyped(row.typed);
    EXPECT_EQ(ReadEverything(), row.stored) << row.what;
  }
  EXPECT_EQ(Cp437FromUnicode(U'\u263A'), 1);
  EXPECT_EQ(Cp437FromUnicode(U'\u010D'), -1);
}

TEST_F(Keyboard, ShiftStateBitsFollowTheHeldKeys) {
  for (int held = 0; held < 16; ++held) {
    bool left = held & 1, right = held & 2, ctrl = held & 4, alt = held & 8;
    SetModifiers(left, right, ctrl, alt);
    int expected = (right ? 0x01 : 0) | (left ? 0x02 : 0) | (ctrl ? 0x04 : 0) | (alt ? 0x08 : 0);
    EXPECT_EQ(KeyboardFlags(), expected) << "left " << left << " right " << right << " ctrl " << ctrl << " alt " << alt;
  }
}

TEST_F(Keyboard, BufferHoldsFifteenKeystrokesAndLosesTheRest) {
  for (int i = 0; i < 20; ++i) KeyDown(KeyId::F1, false, false, false);  // two bytes, one keystroke each
  std::string expected;
  for (int i = 0; i < 15; ++i) expected += Extended(59);
  EXPECT_EQ(ReadEverything(), expected);
}

TEST_F(Keyboard, DroppedKeysAreGone) {
  TextTyped("abc");
  DropTypedKeys();
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, ExtendedKeyIsZeroThenItsScanCode) {
  KeyDown(KeyId::F10, false, true, false);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed()) << "the scan code is still to be read";
  EXPECT_EQ(ReadKey(), 103);
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
