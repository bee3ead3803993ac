/*
 * Changes case byte by byte and pads text for fixed columns; each function works on a copy and
 * returns it.
 */
#include "support/files/text_helpers.h"

std::string LowerCase(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string UpperCase(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = static_cast<char>(UpperCaseKey(static_cast<uint8_t>(c)));
  return result;
}

uint8_t UpperCaseKey(uint8_t code) { return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code; }

std::string TwoDigits(uint16_t number) {
  std::string digits = std::to_string(number);
  return number < 10 ? "0" + digits : digits;
}

std::string PadRight(std::string text, std::size_t width) {
  // The test comes first because sizes are unsigned: with a text of 15 and a width of 12 the
  // difference would wrap to a huge count.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
