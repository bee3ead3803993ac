#include "trakgpx/trip_text.h"

#include <cstdint>
#include <string_view>

#include "platform/code_page_437.h"

namespace {

// The unaccented letter of each character of U+00C0..U+00FF and
// U+0100..U+017F, for those code page 437 has no glyph of its own for.
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuyty";
constexpr std::string_view kLatinExtendedLetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kLatin1Letters.size() == 0x40 && kLatinExtendedLetters.size() == 0x80);

struct Replacement {
  char32_t codePoint;
  const char* text;
};
constexpr Replacement kPunctuation[] = {
    {U'\u2018', "'"},  {U'\u2019', "'"},  {U'\u201A', "'"},  {U'\u2032', "'"},  {U'\u201C', "\""},
    {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u2033', "\""}, {U'\u2010', "-"},  {U'\u2011', "-"},
    {U'\u2012', "-"},  {U'\u2013', "-"},  {U'\u2014', "-"},  {U'\u2212', "-"},  {U'\u2026', "..."},
};

bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u0085' || c == U'\u00A0' || c == U'\u1680' ||
         (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' || c == U'\u2029' || c == U'\u202F' ||
         c == U'\u205F' || c == U'\u3000';
}

bool IsControl(char32_t c) { return c < U' ' || (c >= U'\u007F' && c <= U'\u009F'); }

// The bytes one character stands for in a trip text.
std::string Cp437Of(char32_t c) {
  int code = Cp437FromUnicode(c);
  // Codes below 32 are glyphs of their own in the font, but 13 ends a note's
  // line and the rest are no letters: such characters are not kept as them.
  if (code >= 32) return std::string(1, static_cast<char>(code));
  if (c >= U'\u00C0' && c <= U'\u00FF') return std::string(1, kLatin1Letters[c - U'\u00C0']);
  if (c >= U'\u0100' && c <= U'\u017F') return std::string(1, kLatinExtendedLetters[c - U'\u0100']);
  for (const Replacement& row : kPunctuation)
    if (row.codePoint == c) return row.text;
  return "?";
}

}  // namespace

std::string TripText(const std::string& utf8, std::size_t capacity) {
  std::string text;
  bool spacePending = false;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = NextCodePoint(utf8, at);
    if (IsWhiteSpace(c)) {
      spacePending = !text.empty();
      continue;
    }
    if (IsControl(c)) continue;
    std::string bytes = Cp437Of(c);
    if (spacePending) bytes.insert(0, 1, ' ');
    spacePending = false;
    if (text.size() + bytes.size() > capacity) {
      text.append(bytes, 0, capacity - text.size());
      break;
    }
    text += bytes;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
