// Reading a whole number typed into a text field: the runtime's standard
// conversion, as the distance and the date parts are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Leading spaces are skipped; an optional "+" or "-" may follow; then either
// decimal digits, or "$" and hexadecimal digits (0-9, A-F in either case);
// nothing may follow the digits. Nothing for an empty text, any other
// character, or a value outside the signed 32-bit range.
std::optional<int32_t> ConvertWholeNumber(const std::string& text);
