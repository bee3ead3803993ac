#include "support/files/text_helpers.h"

#include <gtest/gtest.h>

namespace {

// Every byte value, through both conversions: only the 26 ASCII letters of
// the other case change, everything else (code page 437 letters with
// accents, control codes, digits) comes back as it went in.
TEST(CaseConversion, ChangesOnlyAsciiLettersOverAllBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string in(1, static_cast<char>(byte));
    const char expectedLower = (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : static_cast<char>(byte);
    const char expectedUpper = (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 32) : static_cast<char>(byte);
    EXPECT_EQ(LowerCase(in), std::string(1, expectedLower)) << "byte " << byte;
    EXPECT_EQ(UpperCase(in), std::string(1, expectedUpper)) << "byte " << byte;
  }
}

TEST(CaseConversion, KeepsLengthAndBytesAbove127) {
  struct Case {
    std::string in, lower, upper;
  } cases[] = {
      {"MAPA.EXE", "mapa.exe", "MAPA.EXE"},
      {"Trasa 1.trp", "trasa 1.trp", "TRASA 1.TRP"},
      {"\x80\x9A\xE1Zz", "\x80\x9A\xE1zz", "\x80\x9A\xE1ZZ"},
      {std::string("A\0b", 3), std::string("a\0b", 3), std::string("A\0B", 3)},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerCase(c.in), c.lower);
    EXPECT_EQ(UpperCase(c.in), c.upper);
  }
}

TEST(TwoDigits, PadsOnlyBelowTen) {
  struct Case {
    uint16_t n;
    const char* text;
  } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {12, "12"}, {59, "59"}, {123, "123"}, {2024, "2024"},
               {65535, "65535"}};
  for (const Case& c : cases) EXPECT_EQ(TwoDigits(c.n), c.text) << c.n;
}

TEST(Padding, FillsWithBlanksToTheWidthAndKeepsLongerTexts) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string right, left;
  } cases[] = {
      {"22", 3, "22 ", " 22"},     {"735", 3, "735", "735"},   {"1000", 3, "1000", "1000"},
      {"", 2, "  ", "  "},         {"mapa.exe", 12, "mapa.exe    ", "    mapa.exe"},
      {"x", 0, "x", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.text;
    EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.text;
  }
}

}  // namespace
