// The keyboard as the programs read it: the codes each key gives in its four
// states, typed text in code page 437, the shift-state byte and the buffer.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/keyboard.h"
#include "tests/platform_io/key_codes.h"

namespace {

// Drives the keyboard layer through KeyDown, TextTyped and SetModifiers and compares what
// ReadEverything drains from the buffer with codes worked out here. A table of facts for each key
// feeds four rule functions, one for each modifier state, and further tests repeat some of the
// results as literal numbers, so that a wrong rule does not vouch for itself. The rest covers text
// conversion, the shift-state byte and the buffer's capacity. Buffer and modifiers are shared by
// the whole process, so the fixture clears both before each test, and a check drains the buffer
// before the next key goes in.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadEverything();
    DropTypedKeys();
    // Needed because some tests end with modifiers held: the shift-state test finishes with Ctrl
    // and Alt down, and TextTyped stores nothing in that state.
    SetModifiers(false, false, false, false);
  }
};

// The keys of a US keyboard as the BIOS knew them: the scan code of each,
// and the character it types unshifted (0 for keys that type none). The
// codes each key gives in its four states follow from these by the BIOS's
// rules below, so every row of the program's code table is checked against
// facts of its own.
struct KeyFacts {
  // Tells apart keys that share a scan code: Enter and keypad Enter are both 28, the slash and
  // keypad / both 53.
  KeyId key;
  const char* name;
  int scan;
  // Nonzero also marks a text key: KeyDown alone must give nothing for it unshifted or with Shift,
  // as its character comes through TextTyped.
  char typed;
};

// Holds one row for each KeyId from Escape to KeypadDivide, and a new key in that range needs a
// row too. The order of rows does not matter, since the rules look only at a row's own fields.
const KeyFacts kKeys[] = {
    {KeyId::Escape, "Esc", 1, 0},        {KeyId::F1, "F1", 59, 0},           {KeyId::F2, "F2", 60, 0},
    {KeyId::F3, "F3", 61, 0},            {KeyId::F4, "F4", 62, 0},           {KeyId::F5, "F5", 63, 0},
    {KeyId::F6, "F6", 64, 0},            {KeyId::F7, "F7", 65, 0},           {KeyId::F8, "F8", 66, 0},
    {KeyId::F9, "F9", 67, 0},            {KeyId::F10, "F10", 68, 0},         {KeyId::F11, "F11", 87, 0},
    {KeyId::F12, "F12", 88, 0},          {KeyId::Digit1, "1", 2, '1'},       {KeyId::Digit2, "2", 3, '2'},
    {KeyId::Digit3, "3", 4, '3'},        {KeyId::Digit4, "4", 5, '4'},       {KeyId::Digit5, "5", 6, '5'},
    {KeyId::Digit6, "6", 7, '6'},        {KeyId::Digit7, "7", 8, '7'},       {KeyId::Digit8, "8", 9, '8'},
    {KeyId::Digit9, "9", 10, '9'},       {KeyId::Digit0, "0", 11, '0'},      {KeyId::Minus, "-", 12, '-'},
    {KeyId::Equals, "=", 13, '='},       {KeyId::Backspace, "Backspace", 14, 0}, {KeyId::Tab, "Tab", 15, 0},
    {KeyId::Q, "Q", 16, 'q'},            {KeyId::W, "W", 17, 'w'},           {KeyId::E, "E", 18, 'e'},
    {KeyId::R, "R", 19, 'r'},            {KeyId::T, "T", 20, 't'},           {KeyId::Y, "Y", 21, 'y'},
    {KeyId::U, "U", 22, 'u'},            {KeyId::I, "I", 23, 'i'},           {KeyId::O, "O", 24, 'o'},
    {KeyId::P, "P", 25, 'p'},            {KeyId::LeftBracket, "[", 26, '['}, {KeyId::RightBracket, "]", 27, ']'},
    {KeyId::Enter, "Enter", 28, 0},      {KeyId::A, "A", 30, 'a'},           {KeyId::S, "S", 31, 's'},
    {KeyId::D, "D", 32, 'd'},            {KeyId::F, "F", 33, 'f'},           {KeyId::G, "G", 34, 'g'},
    {KeyId::H, "H", 35, 'h'},            {KeyId::J, "J", 36, 'j'},           {KeyId::K, "K", 37, 'k'},
    {KeyId::L, "L", 38, 'l'},            {KeyId::Semicolon, ";", 39, ';'},   {KeyId::Apostrophe, "'", 40, '\''},
    {KeyId::Grave, "`", 41, '`'},        {KeyId::Backslash, "\\", 43, '\\'}, {KeyId::Z, "Z", 44, 'z'},
    {KeyId::X, "X", 45, 'x'},            {KeyId::C, "C", 46, 'c'},           {KeyId::V, "V", 47, 'v'},
    {KeyId::B, "B", 48, 'b'},            {KeyId::N, "N", 49, 'n'},           {KeyId::M, "M", 50, 'm'},
    {KeyId::Comma, ",", 51, ','},        {KeyId::Period, ".", 52, '.'},      {KeyId::Slash, "/", 53, '/'},
    {KeyId::Space, "Space", 57, ' '},    {KeyId::Up, "Up", 72, 0},           {KeyId::Down, "Down", 80, 0},
    {KeyId::Left, "Left", 75, 0},        {KeyId::Right, "Right", 77, 0},     {KeyId::Home, "Home", 71, 0},
    {KeyId::End, "End", 79, 0},          {KeyId::PageUp, "PgUp", 73, 0},     {KeyId::PageDown, "PgDn", 81, 0},
    {KeyId::Insert, "Ins", 82, 0},       {KeyId::Delete, "Del", 83, 0},      {KeyId::KeypadEnter, "keypad Enter", 28, 0},
    {KeyId::KeypadPlus, "keypad +", 78, '+'},     {KeyId::KeypadMinus, "keypad -", 74, '-'},
    {KeyId::KeypadMultiply, "keypad *", 55, '*'}, {KeyId::KeypadDivide, "keypad /", 53, '/'},
};

// F11 and F12, with scan codes 87 and 88, fall outside this range and have a rule of their own.
bool IsFunctionKey(const KeyFacts& k) { return k.scan >= 59 && k.scan <= 68 && k.typed == 0; }
bool IsWindowKey(const KeyFacts& k) { return k.key == KeyId::F11 || k.key == KeyId::F12; }
// Keypad - (74) and keypad + (78) lie inside the range; the check for no typed character keeps
// them out.
bool IsGrayKey(const KeyFacts& k) { return k.scan >= 71 && k.scan <= 83 && k.typed == 0; }
// Relies on the table giving letters in lower case; WithCtrl counts from 'a' as well.
bool IsLetter(const KeyFacts& k) { return k.typed >= 'a' && k.typed <= 'z'; }
// The top row's keys whose Alt codes the BIOS moved up by 118: 1..9, 0, -, =.
bool IsTopRow(const KeyFacts& k) { return k.scan >= 2 && k.scan <= 13; }

// One plain code in the form ReadEverything returns it, so that expected and read codes compare as
// strings.
std::string Code(int character) { return std::string(1, static_cast<char>(character)); }

// What the BIOS buffer gets for the key with nothing, Shift, Ctrl or Alt held
// ("" where the key gives nothing, or types its character as text instead).
std::string Normal(const KeyFacts& k) {
  // Has to come first: F11 and F12 type nothing, so they would otherwise reach the default below
  // and be expected to give Enter's 13.
  if (IsWindowKey(k)) return "";
  if (IsFunctionKey(k) || IsGrayKey(k)) return Extended(k.scan);
  if (k.typed != 0) return "";  // typed text
  switch (k.key) {
    case KeyId::Escape: return Code(27);
    case KeyId::Backspace: return Code(8);
    case KeyId::Tab: return Code(9);
    // By now function, window, gray and text keys have returned, so only the two Enter keys are
    // left.
    default: return Code(13);  // Enter, keypad Enter
  }
}

// Shift changes the code of just the function keys and Tab. The others fall back to Normal, so
// Shift-Left is still 0, 75 and a text key is still empty.
std::string Shifted(const KeyFacts& k) {
  if (IsFunctionKey(k)) return Extended(k.scan + 25);  // Shift-F1 is 84
  // Shift-Tab becomes an extended key with Tab's own scan code, 15, in place of the plain code 9.
  if (k.key == KeyId::Tab) return Extended(15);
  return Normal(k);
}

// Function keys and letters follow an offset; the other keys have no common rule and are looked up
// pair by pair.
std::string WithCtrl(const KeyFacts& k) {
  if (IsWindowKey(k)) return "";
  if (IsFunctionKey(k)) return Extended(k.scan + 35);  // Ctrl-F1 is 94, Ctrl-F10 103
  if (IsLetter(k)) return Code(k.typed - 'a' + 1);     // Ctrl-A is 1 .. Ctrl-Z 26
  if (IsGrayKey(k)) {
    // Lists all ten gray keys, so a gray key returns from this loop and does not reach the second
    // table.
    const std::pair<KeyId, int> ctrlGray[] = {
        {KeyId::Left, 115}, {KeyId::Right, 116}, {KeyId::End, 117}, {KeyId::PageDown, 118}, {KeyId::Home, 119},
        {KeyId::PageUp, 132}, {KeyId::Up, 141}, {KeyId::Down, 145}, {KeyId::Insert, 146}, {KeyId::Delete, 147}};
    for (auto [key, scan] : ctrlGray)
      if (key == k.key) return Extended(scan);
  }
  // Holds whole strings, not numbers, because some of these keys give one plain code and others a
  // zero and a scan code. Different keys may give the same code: Ctrl-[ is 27, just as Ctrl-Esc
  // is.
  const std::pair<KeyId, std::string> ctrlOthers[] = {
      {KeyId::Escape, Code(27)},         {KeyId::Backspace, Code(127)},    {KeyId::Tab, Extended(148)},
      {KeyId::Enter, Code(10)},          {KeyId::KeypadEnter, Code(10)},   {KeyId::Space, Code(32)},
      {KeyId::LeftBracket, Code(27)},    {KeyId::Backslash, Code(28)},     {KeyId::RightBracket, Code(29)},
      {KeyId::Digit6, Code(30)},         {KeyId::Minus, Code(31)},         {KeyId::Digit2, Extended(3)},
      {KeyId::KeypadMultiply, Extended(150)}, {KeyId::KeypadMinus, Extended(142)},
      {KeyId::KeypadPlus, Extended(144)},     {KeyId::KeypadDivide, Extended(149)},
  };
  for (const auto& [key, codes] : ctrlOthers)
    if (key == k.key) return codes;
  return "";  // the other digits and punctuation give nothing with Ctrl
}

// The range checks run before the switch, whose default would otherwise take every key with its
// bare scan code: F1 would come out as 59 and not as 59 + 45 = 104. The ranges do not overlap, so
// their order among themselves is free.
std::string WithAlt(const KeyFacts& k) {
  if (IsWindowKey(k)) return "";
  if (IsFunctionKey(k)) return Extended(k.scan + 45);  // Alt-F1 is 104
  if (IsGrayKey(k)) return Extended(k.scan + 80);      // Alt-Up is 152
  if (IsTopRow(k)) return Extended(k.scan + 118);      // Alt-1 is 120 .. Alt-0 129
  // Keypad Enter and keypad / need cases of their own because they share a scan code with a main
  // key: Alt-Enter is 0, 28 but Alt with keypad Enter is 0, 166. Alt-Space stays a plain 32.
  switch (k.key) {
    case KeyId::Space: return Code(32);
    case KeyId::Tab: return Extended(165);
    case KeyId::KeypadEnter: return Extended(166);
    case KeyId::KeypadDivide: return Extended(164);
    default: return Extended(k.scan);  // letters, punctuation, Esc, Backspace, Enter, keypad * - +
  }
}

TEST_F(Keyboard, EveryKeyGivesItsBiosCodesInEachState) {
  // Counts the enumerators from Escape to KeypadDivide, both included, which works only while
  // their values run without gaps.
  int keys = static_cast<int>(KeyId::KeypadDivide) - static_cast<int>(KeyId::Escape) + 1;
  ASSERT_EQ(static_cast<int>(std::size(kKeys)), keys) << "every key the table knows has its facts here";
  for (const KeyFacts& k : kKeys) {
    // The three flags are Shift, Ctrl and Alt, in that order. They go in with the key, so this
    // test needs no SetModifiers.
    KeyDown(k.key, false, false, false);
    // Reading drains the buffer, so the next state starts empty. An expected empty string is a
    // check as well: it shows that the key left nothing behind.
    EXPECT_EQ(ReadEverything(), Normal(k)) << k.name;
    KeyDown(k.key, true, false, false);
    EXPECT_EQ(ReadEverything(), Shifted(k)) << "Shift-" << k.name;
    KeyDown(k.key, false, true, false);
    EXPECT_EQ(ReadEverything(), WithCtrl(k)) << "Ctrl-" << k.name;
    KeyDown(k.key, false, false, true);
    EXPECT_EQ(ReadEverything(), WithAlt(k)) << "Alt-" << k.name;
  }
}

TEST_F(Keyboard, AltWinsOverCtrlAndCtrlOverShift) {
  // With all three held only Alt counts: X gives its scan code 45, where Ctrl alone would give 24.
  KeyDown(KeyId::X, true, true, true);
  EXPECT_EQ(ReadEverything(), Extended(45)) << "Alt-X";
  KeyDown(KeyId::C, true, true, false);
  EXPECT_EQ(ReadEverything(), "\x03") << "Ctrl-C";
  // The Ctrl code is 68 + 35 = 103; if Shift won it would be 68 + 25 = 93.
  KeyDown(KeyId::F10, true, true, false);
  EXPECT_EQ(ReadEverything(), Extended(103)) << "Ctrl-F10";
}

TEST_F(Keyboard, FunctionKeysInAllFourStates) {
  struct Row {
    KeyId key;
    int normal, shift, ctrl, alt;
  };
  // Written out as numbers, apart from the offsets 25, 35 and 45 of the rule functions above, so
  // that a slip in those would show as a disagreement between the two tests.
  const Row rows[] = {
      {KeyId::F1, 59, 84, 94, 104},  {KeyId::F2, 60, 85, 95, 105},  {KeyId::F3, 61, 86, 96, 106},
      {KeyId::F4, 62, 87, 97, 107},  {KeyId::F5, 63, 88, 98, 108},  {KeyId::F6, 64, 89, 99, 109},
      {KeyId::F7, 65, 90, 100, 110}, {KeyId::F8, 66, 91, 101, 111}, {KeyId::F9, 67, 92, 102, 112},
      {KeyId::F10, 68, 93, 103, 113},
  };
  for (const Row& row : rows) {
    // Serves the failure messages only; F1 to F10 must follow one another in KeyId for it to be
    // right.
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
  // Zero stands last, as on the keyboard's top row, and so gets the highest code.
  const KeyId digits[] = {KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4, KeyId::Digit5,
                          KeyId::Digit6, KeyId::Digit7, KeyId::Digit8, KeyId::Digit9, KeyId::Digit0};
  const int codes[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129};
  for (int i = 0; i < 10; ++i) {
    KeyDown(digits[i], false, false, true);
    // The remainder turns the tenth entry, index 9, into the name Alt-0.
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
    // Index 0 is A and gives 1, index 25 is Z and gives 26. Ctrl-H, Ctrl-I and Ctrl-M thus give 8,
    // 9 and 13, the codes of Backspace, Tab and Enter, and a program reading codes cannot tell
    // them apart.
    EXPECT_EQ(ReadEverything(), std::string(1, static_cast<char>(i + 1))) << "Ctrl-" << char('A' + i);
  }
}

// The stored text may be shorter than the typed one, or empty, since characters without a byte in
// the code page are left out one by one.
struct TextCase {
  const char* typed;  // UTF-8
  std::string stored;
  const char* what;
};

TEST_F(Keyboard, TypedTextIsStoredInCodePage437) {
  // The eighth note U+266A is the glyph of byte 13, so storing it would look like Enter. In the
  // last row the literal is split because an "a" straight after \xFF would be read as one more hex
  // digit.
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
  // The flags here are left Shift, right Shift, Ctrl and Alt. TextTyped takes no flags of its own,
  // so it has to go by this stored state.
  SetModifiers(false, false, true, false);
  TextTyped("a");
  EXPECT_EQ(ReadEverything(), "") << "Ctrl";
  SetModifiers(false, false, false, true);
  TextTyped("a");
  EXPECT_EQ(ReadEverything(), "") << "Alt";
  // The character arrives already in upper case; Shift does not alter it and does not block it.
  SetModifiers(true, true, false, false);
  TextTyped("A");
  EXPECT_EQ(ReadEverything(), "A") << "Shift types";
}

// Checks the rows 80 to 8F and E0 to FF. Eight characters at a time stay below the fifteen
// keystrokes the buffer holds; a full row of sixteen would lose its last one.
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
  // The conversion itself does give a control code for a glyph, here 1 for the smiling face,
  // although TextTyped stores nothing for such glyphs. A character without a byte gives -1, which
  // no byte value can equal.
  EXPECT_EQ(Cp437FromUnicode(U'\u263A'), 1);
  EXPECT_EQ(Cp437FromUnicode(U'\u010D'), -1);
}

TEST_F(Keyboard, ShiftStateBitsFollowTheHeldKeys) {
  // Counts through all sixteen combinations, one bit of the counter for each held key.
  for (int held = 0; held < 16; ++held) {
    bool left = held & 1, right = held & 2, ctrl = held & 4, alt = held & 8;
    SetModifiers(left, right, ctrl, alt);
    // The two Shift bits are in the opposite order to the arguments: right is bit 0, left is bit
    // 1. With held = 5, left Shift and Ctrl are down and the byte is 2 + 4 = 6.
    int expected = (right ? 0x01 : 0) | (left ? 0x02 : 0) | (ctrl ? 0x04 : 0) | (alt ? 0x08 : 0);
    EXPECT_EQ(KeyboardFlags(), expected) << "left " << left << " right " << right << " ctrl " << ctrl << " alt " << alt;
  }
}

TEST_F(Keyboard, BufferHoldsFifteenKeystrokesAndLosesTheRest) {
  for (int i = 0; i < 20; ++i) KeyDown(KeyId::F1, false, false, false);  // two bytes, one keystroke each
  std::string expected;
  // The limit counts keystrokes, not bytes: fifteen whole pairs, 30 bytes, remain of the 40 sent.
  // As all presses are alike, this shows how many stay, not which.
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
  // The second byte must be read as part of the same key: taken by itself, 103 would be the letter
  // g.
  EXPECT_EQ(ReadKey(), 103);
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
