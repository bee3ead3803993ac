// The keyboard's code tables: what each key puts in the BIOS buffer in its
// four states, and code page 437 for typed text.
#include <array>
#include <cstddef>

#include "platform/key_codes.h"
#include "platform/key_buffer.h"

namespace {

// One entry of the key table: a character code 0..255, an extended key
// (0 followed by its scan code), nothing, or "the character comes as text".
constexpr int kNothing = -1;
// To the lookup this is the same as kNothing: both are negative and give an empty string. The
// difference tells a reader of the table that the key still produces a character, by the
// typed-text path.
constexpr int kText = -2;
// The flag lies just above the byte range, so a character and a scan code of equal value stay
// apart in one int: 72 is the letter H, while Ext(72) is 328, the Up arrow.
constexpr int kExtended = 0x100;
// The argument must fit in 8 bits, because the lookup keeps just the low byte: Ext(148) is 404,
// and 404 & 0xFF is 148 again.
constexpr int Ext(int scanCode) { return kExtended | scanCode; }

// One key with its result in each modifier state. The lookup reads a single column, so modifiers
// held together are never combined.
struct KeyRow {
  KeyId key;
  int normal;
  // Differs from normal only for F1 to F10, whose scan codes rise by 25 (59 to 84 for F1), and for
  // Tab, which becomes extended 15.
  int shift;
  // Letters give their place in the alphabet, so some equal other keys: Ctrl-H is 8 like
  // Backspace, Ctrl-I 9 like Tab, Ctrl-M 13 like Enter. A program that sees just the code cannot
  // tell them apart.
  int ctrl;
  // Extended for all keys but F11 and F12, which give nothing, and Space, which stays a plain 32.
  int alt;
};

// The codes of a US keyboard under the BIOS. Printable keys without Ctrl or
// Alt give their character through typed text (so the keyboard layout
// decides it); with Ctrl or Alt they give the codes below. F11 and F12 are
// the window's own keys (full screen, mouse release) and reach no program.
constexpr KeyRow kKeyTable[] = {
    //  key                    normal    shift     ctrl       alt
    {KeyId::Escape,           27,       27,       27,        Ext(1)},
    {KeyId::F1,               Ext(59),  Ext(84),  Ext(94),   Ext(104)},
    {KeyId::F2,               Ext(60),  Ext(85),  Ext(95),   Ext(105)},
    {KeyId::F3,               Ext(61),  Ext(86),  Ext(96),   Ext(106)},
    {KeyId::F4,               Ext(62),  Ext(87),  Ext(97),   Ext(107)},
    {KeyId::F5,               Ext(63),  Ext(88),  Ext(98),   Ext(108)},
    {KeyId::F6,               Ext(64),  Ext(89),  Ext(99),   Ext(109)},
    {KeyId::F7,               Ext(65),  Ext(90),  Ext(100),  Ext(110)},
    {KeyId::F8,               Ext(66),  Ext(91),  Ext(101),  Ext(111)},
    {KeyId::F9,               Ext(67),  Ext(92),  Ext(102),  Ext(112)},
    {KeyId::F10,              Ext(68),  Ext(93),  Ext(103),  Ext(113)},
    {KeyId::F11,              kNothing, kNothing, kNothing,  kNothing},
    {KeyId::F12,              kNothing, kNothing, kNothing,  kNothing},
    {KeyId::Digit1,           kText,    kText,    kNothing,  Ext(120)},
    {KeyId::Digit2,           kText,    kText,    Ext(3),    Ext(121)},
    {KeyId::Digit3,           kText,    kText,    kNothing,  Ext(122)},
    {KeyId::Digit4,           kText,    kText,    kNothing,  Ext(123)},
    {KeyId::Digit5,           kText,    kText,    kNothing,  Ext(124)},
    {KeyId::Digit6,           kText,    kText,    30,        Ext(125)},
    {KeyId::Digit7,           kText,    kText,    kNothing,  Ext(126)},
    {KeyId::Digit8,           kText,    kText,    kNothing,  Ext(127)},
    {KeyId::Digit9,           kText,    kText,    kNothing,  Ext(128)},
    {KeyId::Digit0,           kText,    kText,    kNothing,  Ext(129)},
    {KeyId::Minus,            kText,    kText,    31,        Ext(130)},
    {KeyId::Equals,           kText,    kText,    kNothing,  Ext(131)},
    {KeyId::Backspace,        8,        8,        127,       Ext(14)},
    {KeyId::Tab,              9,        Ext(15),  Ext(148),  Ext(165)},
    {KeyId::Q,                kText,    kText,    17,        Ext(16)},
    {KeyId::W,                kText,    kText,    23,        Ext(17)},
    {KeyId::E,                kText,    kText,    5,         Ext(18)},
    {KeyId::R,                kText,    kText,    18,        Ext(19)},
    {KeyId::T,                kText,    kText,    20,        Ext(20)},
    {KeyId::Y,                kText,    kText,    25,        Ext(21)},
    {KeyId::U,                kText,    kText,    21,        Ext(22)},
    {KeyId::I,                kText,    kText,    9,         Ext(23)},
    {KeyId::O,                kText,    kText,    15,        Ext(24)},
    {KeyId::P,                kText,    kText,    16,        Ext(25)},
    {KeyId::LeftBracket,      kText,    kText,    27,        Ext(26)},
    {KeyId::RightBracket,     kText,    kText,    29,        Ext(27)},
    {KeyId::Enter,            13,       13,       10,        Ext(28)},
    {KeyId::A,                kText,    kText,    1,         Ext(30)},
    {KeyId::S,                kText,    kText,    19,        Ext(31)},
    {KeyId::D,                kText,    kText,    4,         Ext(32)},
    {KeyId::F,                kText,    kText,    6,         Ext(33)},
    {KeyId::G,                kText,    kText,    7,         Ext(34)},
    {KeyId::H,                kText,    kText,    8,         Ext(35)},
    {KeyId::J,                kText,    kText,    10,        Ext(36)},
    {KeyId::K,                kText,    kText,    11,        Ext(37)},
    {KeyId::L,                kText,    kText,    12,        Ext(38)},
    {KeyId::Semicolon,        kText,    kText,    kNothing,  Ext(39)},
    {KeyId::Apostrophe,       kText,    kText,    kNothing,  Ext(40)},
    {KeyId::Grave,            kText,    kText,    kNothing,  Ext(41)},
    {KeyId::Backslash,        kText,    kText,    28,        Ext(43)},
    {KeyId::Z,                kText,    kText,    26,        Ext(44)},
    {KeyId::X,                kText,    kText,    24,        Ext(45)},
    {KeyId::C,                kText,    kText,    3,         Ext(46)},
    {KeyId::V,                kText,    kText,    22,        Ext(47)},
    {KeyId::B,                kText,    kText,    2,         Ext(48)},
    {KeyId::N,                kText,    kText,    14,        Ext(49)},
    {KeyId::M,                kText,    kText,    13,        Ext(50)},
    {KeyId::Comma,            kText,    kText,    kNothing,  Ext(51)},
    {KeyId::Period,           kText,    kText,    kNothing,  Ext(52)},
    {KeyId::Slash,            kText,    kText,    kNothing,  Ext(53)},
    {KeyId::Space,            kText,    kText,    32,        32},
    {KeyId::Up,               Ext(72),  Ext(72),  Ext(141),  Ext(152)},
    {KeyId::Down,             Ext(80),  Ext(80),  Ext(145),  Ext(160)},
    {KeyId::Left,             Ext(75),  Ext(75),  Ext(115),  Ext(155)},
    {KeyId::Right,            Ext(77),  Ext(77),  Ext(116),  Ext(157)},
    {KeyId::Home,             Ext(71),  Ext(71),  Ext(119),  Ext(151)},
    {KeyId::End,              Ext(79),  Ext(79),  Ext(117),  Ext(159)},
    {KeyId::PageUp,           Ext(73),  Ext(73),  Ext(132),  Ext(153)},
    {KeyId::PageDown,         Ext(81),  Ext(81),  Ext(118),  Ext(161)},
    {KeyId::Insert,           Ext(82),  Ext(82),  Ext(146),  Ext(162)},
    {KeyId::Delete,           Ext(83),  Ext(83),  Ext(147),  Ext(163)},
    {KeyId::KeypadEnter,      13,       13,       10,        Ext(166)},
    {KeyId::KeypadPlus,       kText,    kText,    Ext(144),  Ext(78)},
    {KeyId::KeypadMinus,      kText,    kText,    Ext(142),  Ext(74)},
    {KeyId::KeypadMultiply,   kText,    kText,    Ext(150),  Ext(55)},
    {KeyId::KeypadDivide,     kText,    kText,    Ext(149),  Ext(164)},
};

}  // namespace

// The result is zero, one or two bytes long: A alone gives none, Ctrl-A gives the byte 1, and F1
// gives 0 then 59. Since an extended key starts with a zero byte, go by the string's size, never
// by a terminating zero.
std::string KeyCodesFor(KeyId key, bool shift, bool ctrl, bool alt) {
  // A linear search in which the first matching row decides, so a second row for the same key
  // would have no effect.
  for (const KeyRow& row : kKeyTable) {
    if (row.key != key) continue;
    // Alt outranks Ctrl, and Ctrl outranks Shift: Ctrl-Shift-F1 gives the Ctrl code 94, and Alt
    // with either of them gives 104.
    int code = alt ? row.alt : ctrl ? row.ctrl : shift ? row.shift : row.normal;
    // This test has to come before the flag test: in two's complement -1 and -2 also have bit
    // 0x100 set, and would come out as extended keys with scan codes 255 and 254.
    if (code < 0) return {};
    if (code & kExtended) return ExtendedKeyCodes(static_cast<uint8_t>(code & 0xFF));
    return std::string(1, static_cast<char>(code));
  }
  // A key without a row is treated like one that gives nothing.
  return {};
}

