// The length of every token of an XML document, watched as its bytes go by
// on their way to expat, so that no token can make expat hold more than
// kLongestToken. Expat keeps a whole comment, start tag (with all its
// attribute values), CDATA section or processing instruction in memory until
// it ends, and the declarations of a DTD for the whole parse; a '>' may stand
// inside most of them, so counting from the last '<' or '>' is not enough.
//
// A small lexical scan tells which construct the bytes are in: text, a tag
// (its quoted attribute values included), a comment <!-- -->, a CDATA section
// <![CDATA[ ]]>, a processing instruction <? ?> (the XML declaration too), or
// the document type declaration <!DOCTYPE ... [ ... ]> with its internal
// subset, which counts as one token whatever it holds. UTF-16 documents are
// scanned by code units, told from their first two bytes as expat tells them.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of one token at most: a text between two pieces of markup, or a piece
// of markup from its '<' to its '>'. No GPX file comes near it.
constexpr std::size_t kLongestToken = 1 << 20;

enum class Construct : uint8_t {
  kText,            // character data, between markup
  kOpening,         // after '<', until the next characters tell what it opens
  kTag,             // a start or end tag
  kTagQuote,        // an attribute value in it
  kComment,         // <!-- -->
  kCData,           // <![CDATA[ ]]>
  kPi,              // <? ?>
  kDoctype,         // <!DOCTYPE >, outside its internal subset
  kDoctypeQuote,    // a quoted literal there (a system or public id)
  kSubset,          // the internal subset, between '[' and ']'
  kSubsetOpening,   // after '<' in the subset
  kSubsetQuote,     // a quoted literal of a declaration in the subset
  kSubsetComment,   // <!-- --> in the subset
  kSubsetPi,        // <? ?> in the subset
};

enum class TextEncoding : uint8_t { kUndecided, kBytes, kUtf16LittleEndian, kUtf16BigEndian };

struct TokenScan {
  TextEncoding encoding = TextEncoding::kUndecided;
  Construct construct = Construct::kText;
  std::size_t length = 0;   // bytes of the current token so far
  char opening[8] = {};     // the characters after '<' while kOpening or kSubsetOpening
  uint8_t opened = 0;       // how many of them
  uint8_t closers = 0;      // the '-', ']' or '?' just before, which a '>' closes
  char quote = 0;           // the quote that ends the literal
  int heldByte = -1;        // a first byte whose partner has not come yet
  long line = 1;            // the line scanned now (a line ends in LF, CR or CR LF, as XML has it)
  bool afterReturn = false; // the last character was a CR
  long tokenLine = 1;       // the line the current token starts on
};

// Scans the next bytes of the document; false as soon as a token runs longer
// than kLongestToken (the bytes after it are not looked at), with tokenLine
// the line it starts on.
bool ScanTokens(TokenScan* scan, const char* bytes, std::size_t length);
