// GPX texts (UTF-8, any length, any white space) made into trip texts: one
// line of code page 437 bytes, as the programs draw them, cut to a field's
// capacity.
#pragma once

#include <cstddef>
#include <string>

// Characters with a code page 437 glyph keep it; accented Latin letters it
// lacks lose their accent ("č" -> "c", "Ý" -> "Y"); curly quotes, dashes and
// the ellipsis become their ASCII forms; every run of white space (line
// breaks included) becomes one space, and none stands at either end; control
// characters are dropped; anything else becomes "?". The result is cut to
// capacity bytes.
std::string TripText(const std::string& utf8, std::size_t capacity);
