// Code page 437, the character set of the DOS text screen and of the trip
// files' texts, to and from Unicode, and the UTF-8 both sides of it speak.
#pragma once

#include <cstdint>
#include <string>

// The code page 437 byte of a Unicode character, or -1 when it has none.
int Cp437FromUnicode(uint32_t codePoint);
// The character a byte stands for: 128..255 by the code page, 0..127 as
// ASCII (the control codes as themselves, not the font's glyphs for them).
char32_t UnicodeFromCp437(uint8_t byte);
// Writes a character's UTF-8 sequence at the end of text.
void AppendUtf8(std::string& text, char32_t codePoint);
// Decodes one UTF-8 sequence at text[at] and moves at past it; a malformed
// one gives U+FFFD and skips one byte, so no text can stop the decoding.
char32_t NextCodePoint(const std::string& text, std::size_t& at);
