#include "trakgpx/token_bounds.h"

#include <algorithm>
#include <string_view>

namespace {

// Any character beyond ASCII; none of them is part of markup.
constexpr unsigned kNotAscii = 0x80;

// What the characters after '<' open. Anything else opens a tag in the
// document, or a declaration (<!ENTITY, <!ATTLIST, ...) in the internal subset.
struct Marker {
  std::string_view text;
  Construct construct;
};
constexpr Marker kDocumentMarkers[] = {
    {"!--", Construct::kComment},
    {"![CDATA[", Construct::kCData},
    {"!DOCTYPE", Construct::kDoctype},
    {"?", Construct::kPi},
};
constexpr Marker kSubsetMarkers[] = {
    {"!--", Construct::kSubsetComment},
    {"?", Construct::kSubsetPi},
};

bool IsQuote(unsigned c) { return c == '"' || c == '\''; }

void EndToken(TokenScan* scan) {
  scan->construct = Construct::kText;
  scan->length = 0;
}

// Whether c is the '>' that ends a construct closed by `count` closers just
// before it ("-->", "]]>", "?>").
bool Closes(TokenScan* scan, unsigned c, char closer, uint8_t count) {
  if (c == '>' && scan->closers >= count) return true;
  scan->closers = c == static_cast<unsigned char>(closer) ? std::min<uint8_t>(scan->closers + 1, count) : 0;
  return false;
}

void Advance(TokenScan* scan, unsigned c);

// One more character after '<': the construct once the characters spell a
// marker, the otherwise one (which then takes this character) as soon as
// they cannot.
template <std::size_t N>
void TakeOpening(TokenScan* scan, unsigned c, const Marker (&markers)[N], Construct otherwise) {
  // Every marker starts with '!' or '?': a tag's name or '/' tells at once.
  if (scan->opened == 0 && c != '!' && c != '?') {
    scan->construct = otherwise;
    Advance(scan, c);
    return;
  }
  scan->opening[scan->opened++] = static_cast<char>(c);
  bool mayStillMatch = false;
  for (const Marker& marker : markers) {
    const std::string_view opening(scan->opening, scan->opened);
    if (marker.text.substr(0, opening.size()) != opening) continue;
    if (opening.size() == marker.text.size()) {
      scan->construct = marker.construct;
      scan->closers = 0;
      return;
    }
    mayStillMatch = true;
  }
  if (mayStillMatch) return;
  scan->construct = otherwise;
  Advance(scan, c);
}

// The construct the character c leaves the scan in.
void Advance(TokenScan* scan, unsigned c) {
  switch (scan->construct) {
    case Construct::kText:
      if (c == '<') {
        scan->construct = Construct::kOpening;
        scan->opened = 0;
      }
      break;
    case Construct::kOpening:
      TakeOpening(scan, c, kDocumentMarkers, Construct::kTag);
      break;
    case Construct::kTag:
      if (IsQuote(c)) {
        scan->construct = Construct::kTagQuote;
        scan->quote = static_cast<char>(c);
      } else if (c == '>') {
        EndToken(scan);
      }
      break;
    case Construct::kTagQuote:
      if (c == static_cast<unsigned char>(scan->quote)) scan->construct = Construct::kTag;
      break;
    case Construct::kComment:
      if (Closes(scan, c, '-', 2)) EndToken(scan);
      break;
    case Construct::kCData:
      if (Closes(scan, c, ']', 2)) EndToken(scan);
      break;
    case Construct::kPi:
      if (Closes(scan, c, '?', 1)) EndToken(scan);
      break;
    case Construct::kDoctype:
      if (IsQuote(c)) {
        scan->construct = Construct::kDoctypeQuote;
        scan->quote = static_cast<char>(c);
      } else if (c == '[') {
        scan->construct = Construct::kSubset;
      } else if (c == '>') {
        EndToken(scan);
      }
      break;
    case Construct::kDoctypeQuote:
      if (c == static_cast<unsigned char>(scan->quote)) scan->construct = Construct::kDoctype;
      break;
    case Construct::kSubset:
      if (IsQuote(c)) {
        scan->construct = Construct::kSubsetQuote;
        scan->quote = static_cast<char>(c);
      } else if (c == '<') {
        scan->construct = Construct::kSubsetOpening;
        scan->opened = 0;
      } else if (c == ']') {
        scan->construct = Construct::kDoctype;
      }
      break;
    case Construct::kSubsetOpening:
      TakeOpening(scan, c, kSubsetMarkers, Construct::kSubset);
      break;
    case Construct::kSubsetQuote:
      if (c == static_cast<unsigned char>(scan->quote)) scan->construct = Construct::kSubset;
      break;
    case Construct::kSubsetComment:
      if (Closes(scan, c, '-', 2)) scan->construct = Construct::kSubset;
      break;
    case Construct::kSubsetPi:
      if (Closes(scan, c, '?', 1)) scan->construct = Construct::kSubset;
      break;
  }
}

// For each construct, the characters it looks at: those that may end it,
// open a construct within it or close it, and the line ends. Every other
// character only adds to the token's length. Indexed by a byte, or by a
// character as Character gives it; after '<' every character counts.
struct Stops {
  bool at[static_cast<int>(Construct::kSubsetPi) + 1][256] = {};
  constexpr void Set(Construct construct, const char* characters) {
    bool* row = at[static_cast<int>(construct)];
    row['\n'] = row['\r'] = true;
    for (const char* c = characters; *c != '\0'; ++c) row[static_cast<unsigned char>(*c)] = true;
  }
  constexpr Stops() {
    Set(Construct::kText, "<");
    Set(Construct::kTag, "\"'>");
    Set(Construct::kTagQuote, "\"'");
    Set(Construct::kComment, "->");
    Set(Construct::kCData, "]>");
    Set(Construct::kPi, "?>");
    Set(Construct::kDoctype, "\"'[>");
    Set(Construct::kDoctypeQuote, "\"'");
    Set(Construct::kSubset, "\"'<]");
    Set(Construct::kSubsetQuote, "\"'");
    Set(Construct::kSubsetComment, "->");
    Set(Construct::kSubsetPi, "?>");
    for (Construct opening : {Construct::kOpening, Construct::kSubsetOpening})
      for (bool& stop : at[static_cast<int>(opening)]) stop = true;
  }
};
constexpr Stops kStops;

const bool* StopsOf(const TokenScan& scan) { return kStops.at[static_cast<int>(scan.construct)]; }

// `bytes` bytes of characters the construct does not look at.
bool TakePlain(TokenScan* scan, std::size_t bytes) {
  if (scan->length == 0) scan->tokenLine = scan->line;
  scan->length += bytes;
  scan->closers = 0;
  scan->afterReturn = false;
  return scan->length <= kLongestToken;
}

// The character c, of `bytes` bytes, into the token it belongs to: a '<'
// after text starts a token of its own, a closing '>' is the last of its.
bool TakeCharacter(TokenScan* scan, unsigned c, std::size_t bytes) {
  if (!StopsOf(*scan)[c]) return TakePlain(scan, bytes);
  if (scan->construct == Construct::kText && c == '<') scan->length = 0;
  if (scan->length == 0) scan->tokenLine = scan->line;
  scan->length += bytes;
  if (scan->length > kLongestToken) return false;
  if (c == '\r' || (c == '\n' && !scan->afterReturn)) ++scan->line;
  scan->afterReturn = c == '\r';
  Advance(scan, c);
  return true;
}

// As expat tells it for a document without a declared encoding: UTF-16 by
// its byte order mark, or by a zero byte among the first two (a document
// starts with ASCII, which UTF-16 pads with a zero byte).
TextEncoding EncodingOf(unsigned first, unsigned second) {
  if ((first == 0xFE && second == 0xFF) || first == 0) return TextEncoding::kUtf16BigEndian;
  if ((first == 0xFF && second == 0xFE) || second == 0) return TextEncoding::kUtf16LittleEndian;
  return TextEncoding::kBytes;
}

unsigned Character(unsigned code) { return code < kNotAscii ? code : kNotAscii; }

}  // namespace

bool ScanTokens(TokenScan* scan, const char* bytes, std::size_t length) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* const end = at + length;
  if (scan->encoding == TextEncoding::kUndecided) {
    if (at == end) return true;
    if (scan->heldByte < 0) {
      scan->heldByte = *at++;
      if (at == end) return true;
    }
    scan->encoding = EncodingOf(static_cast<unsigned>(scan->heldByte), *at);
    if (scan->encoding == TextEncoding::kBytes) {
      const unsigned first = static_cast<unsigned>(scan->heldByte);
      scan->heldByte = -1;
      if (!TakeCharacter(scan, Character(first), 1)) return false;
    }
  }
  if (scan->encoding == TextEncoding::kBytes) {
    while (at < end) {
      const bool* stops = StopsOf(*scan);
      const unsigned char* plainEnd = at;
      while (plainEnd < end && !stops[*plainEnd]) ++plainEnd;
      if (plainEnd > at) {
        if (!TakePlain(scan, static_cast<std::size_t>(plainEnd - at))) return false;
        at = plainEnd;
      } else if (!TakeCharacter(scan, Character(*at++), 1)) {
        return false;
      }
    }
    return true;
  }
  // UTF-16: a code unit of two bytes, which a piece may split.
  const bool littleEndian = scan->encoding == TextEncoding::kUtf16LittleEndian;
  for (; at < end; ++at) {
    if (scan->heldByte < 0) {
      scan->heldByte = *at;
      continue;
    }
    const unsigned held = static_cast<unsigned>(scan->heldByte);
    const unsigned unit = littleEndian ? held | *at << 8 : held << 8 | *at;
    scan->heldByte = -1;
    if (!TakeCharacter(scan, Character(unit), 2)) return false;
  }
  return true;
}
