// Code page 437, the character set of the DOS text screen and of the trip
// files' texts, to and from Unicode, and the UTF-8 both sides of it speak.
#include "platform/code_page_437.h"

#include <array>

namespace {

// Code page 437, bytes 128..255, as Unicode.
constexpr std::array<char32_t, 128> kCp437High = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The glyphs the font shows for the control codes 1..31 and for 127.
constexpr std::array<char32_t, 32> kCp437Low = {
    U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',  U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};
// Byte 127 falls between the two tables, so its glyph is kept by itself.
constexpr char32_t kCp437House = U'⌂';

// Other spellings of the same letters: Greek beta and mu, the ohm sign.
struct Cp437Alias {
  char32_t codePoint;
  int byte;
};
// These work towards bytes only: U+03BC gives 0xE6, but 0xE6 reads back as the micro sign in the
// table.
constexpr Cp437Alias kCp437Aliases[] = {{U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}, {U'\u2126', 0xEA}};

}  // namespace

int Cp437FromUnicode(uint32_t codePoint) {
  // ASCII keeps its value, control codes and 127 included, so the searches below see only code
  // points from 0x80 up.
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (std::size_t i = 0; i < kCp437High.size(); ++i)
    if (kCp437High[i] == codePoint) return static_cast<int>(0x80 + i);
  // Starts at 1 because entry 0 is only a filler: U+0000 has already returned above.
  for (std::size_t i = 1; i < kCp437Low.size(); ++i)
    if (kCp437Low[i] == codePoint) return static_cast<int>(i);
  if (codePoint == kCp437House) return 0x7F;
  for (const Cp437Alias& alias : kCp437Aliases)
    if (alias.codePoint == codePoint) return alias.byte;
  return -1;
}

char32_t UnicodeFromCp437(uint8_t byte) {
  if (byte >= 0x80) return kCp437High[byte - 0x80];
  // Not the exact inverse of Cp437FromUnicode: a smiley U+263A becomes byte 1, but byte 1 comes
  // back as U+0001.
  return byte;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
  auto put = [&](unsigned value) { text += static_cast<char>(value); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    // U+00E9 has 3 above its low six bits and 0x29 in them, giving the bytes C3 A9.
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

// The caller keeps at below text.size(); each call moves it by at least one byte, so a loop over
// the text ends.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  // The lead byte's high bits give the length; 0 marks a continuation byte or 0xF8 and above,
  // which cannot start a sequence.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // The length is checked against the end of the text here, so the loop below reads no byte past
  // it.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return U'\uFFFD';
  }
  // The mask drops the length bits: 0x1F, 0x0F or 0x07 remains for two, three or four bytes.
  char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: C3 41
      // gives U+FFFD, then 'A'.
      ++at;
      return U'\uFFFD';
    }
    // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return codePoint;
}
