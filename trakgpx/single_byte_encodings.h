// The single-byte encodings GPS software in central Europe writes its files
// in, beside those expat reads itself (UTF-8, UTF-16, ISO-8859-1, US-ASCII):
// ISO-8859-2 (Latin-2) and windows-1250. Each is ASCII in its lower half; the
// tables give the characters of the upper half.
#pragma once

#include <string_view>

// A byte that stands for no character in the encoding.
constexpr int kNoCharacter = -1;

// The Unicode characters of bytes 0x80..0xFF in the encoding of that name (as
// an XML declaration gives it, any case, common aliases too), or null for an
// encoding not known here.
const int* SingleByteUpperHalf(std::string_view encodingName);
