#include "support/files/text_helpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/temp_folder.h"

extern char** environ;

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

// Every byte 0..255 in order, and the same with only a..z upper-cased.
std::string AllBytes() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
  return bytes;
}
std::string AllBytesUpperCased() { return AllBytes().replace('a', 26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

TEST(CaseConversion, UpperCaseKeyChangesOnlyAsciiLetters) {
  const std::string expected = AllBytesUpperCased();
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(UpperCaseKey(static_cast<uint8_t>(byte)), static_cast<uint8_t>(expected[byte])) << "byte " << byte;
}

// A Slovak locale in ISO-8859-2, made for the test with localedef: its
// toupper turns 225 (a with acute there, sharp s in code page 437) into 193.
class UnderALocaleThatUpperCasesAccents : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    const std::string target = folder_ + "/sk_SK.ISO-8859-2";
    char* argv[] = {const_cast<char*>("localedef"), const_cast<char*>("-i"), const_cast<char*>("sk_SK"),
                    const_cast<char*>("-f"), const_cast<char*>("ISO-8859-2"), const_cast<char*>(target.c_str()),
                    nullptr};
    pid_t child = 0;
    int status = -1;
    if (posix_spawnp(&child, "localedef", nullptr, nullptr, argv, environ) == 0) waitpid(child, &status, 0);
    setenv("LOCPATH", folder_.c_str(), 1);
    if (status != 0 || std::setlocale(LC_CTYPE, "sk_SK.ISO-8859-2") == nullptr)
      GTEST_SKIP() << "localedef could not make sk_SK.ISO-8859-2 (the locales package has its sources)";
  }
  void TearDown() override {
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");
    InTempFolder::TearDown();
  }
};

TEST_F(UnderALocaleThatUpperCasesAccents, BytesAbove127PassThroughUnchanged) {
  // Through a volatile: the compiler would otherwise fold toupper as if the
  // locale were "C".
  volatile int accented = 225;
  ASSERT_EQ(std::toupper(accented), 193) << "the locale would change the byte";
  const std::string expected = AllBytesUpperCased();
  EXPECT_EQ(UpperCase(AllBytes()), expected);
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(UpperCaseKey(static_cast<uint8_t>(byte)), static_cast<uint8_t>(expected[byte])) << "byte " << byte;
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
