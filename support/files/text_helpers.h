// Text helpers: the programs' texts are strings of bytes (code page 437).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A..Z become a..z; every other byte (accented letters too) stays as it is.
std::string LowerCase(const std::string& text);
// a..z become A..Z; every other byte stays as it is.
std::string UpperCase(const std::string& text);
// One key code upper-cased the same way. The C library's toupper is not used
// for either: under some locales it changes bytes above 127, which are code
// page 437 letters here.
uint8_t UpperCaseKey(uint8_t code);
// The decimal number with a "0" before it when below 10: 7 -> "07", 12 -> "12",
// 123 -> "123".
std::string TwoDigits(uint16_t number);
// The text filled with blanks on the right (PadRight) or on the left
// (PadLeft, a number right-aligned) to width characters; a longer text stays
// whole.
std::string PadRight(std::string text, std::size_t width);
std::string PadLeft(std::string text, std::size_t width);
