// GPX texts as trip texts: code page 437 bytes on one line, cut to the
// field's capacity.
#include <gtest/gtest.h>

#include <string>

#include "trakgpx/trip_text.h"

namespace {

// The capacity counts converted bytes, not UTF-8 ones: an ellipsis becomes three dots, of which a
// capacity of 4 leaves two after "ab". In new cases, close the literal after a hex escape when a
// digit or a letter from a to f follows, since "\x01b" would be read as one character.
struct TextCase {
  const char* name;
  std::string utf8;
  std::size_t capacity;
  std::string bytes;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TripTexts : public ::testing::TestWithParam<TextCase> {};

// The cut comes before the last trimming: "abc def" cut to 4 bytes is "abc" and a blank, and the
// blank then goes too, so a result can be shorter than its capacity.
TEST_P(TripTexts, AreWhatTheProgramsCanDraw) {
  const TextCase& c = GetParam();
  EXPECT_EQ(TripText(c.utf8, c.capacity), c.bytes);
}

// Code page 437: a acute 160, o acute 162, u acute 163, a umlaut 132, o
// circumflex 147, e acute 130, sharp s 225, pound 156.
const TextCase kTexts[] = {
    {"ascii_stays", "Okolo jazera 42", 50, "Okolo jazera 42"},
    {"letters_code_page_437_has", "\xc3\xa1\xc3\xb3\xc3\xba \xc3\xa4\xc3\xb4\xc3\xa9 \xc3\x9f \xc2\xa3", 50,
     "\xa0\xa2\xa3 \x84\x93\x82 \xe1 \x9c"},
    {"slovak_letters_it_lacks", "\xc4\x8c\xc5\xa1\xc5\xa5\xc5\xbe\xc4\xbe\xc5\x88\xc5\x95\xc4\x8f \xc3\x9d\xc3\xbd \xc3\x81", 50,
     "Cstzlnrd Yy A"},
    {"central_european_letters", "\xc5\x81\xc3\xb3" "d\xc5\xba \xc5\x90r\xc5\x91s \xc5\xae", 50, "L\xa2" "dz Oros U"},
    {"typographic_punctuation", "\xe2\x80\x9e\x41\xe2\x80\x9c \xe2\x80\x98\x42\xe2\x80\x99 \xe2\x80\x93 \xe2\x80\x94 \xe2\x80\xa6", 50,
     "\"A\" 'B' - - ..."},
    {"white_space_runs_become_one_space", "  Prvy\n\triadok\r\n  druhy\xc2\xa0riadok  ", 50, "Prvy riadok druhy riadok"},
    {"control_characters_dropped", "a\x01" "b\x7f" "c", 50, "abc"},
    {"no_letter_becomes_a_question_mark", "\xe2\x82\xac \xe2\x99\xaa \xe2\x98\xba \xf0\x9f\x9a\xb2", 50, "? ? ? ?"},
    {"broken_utf8", "a\xff" "b\xc3", 50, "a?b?"},
    {"cut_to_capacity", "abcdef", 4, "abcd"},
    {"no_space_left_at_the_cut", "abc def", 4, "abc"},
    {"a_replacement_is_cut_too", "ab\xe2\x80\xa6", 4, "ab.."},
    {"nothing_but_space", " \n\t ", 20, ""},
};

// The case names become part of the test names, so no two may be equal.
INSTANTIATE_TEST_SUITE_P(Texts, TripTexts, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
