// The whole-number conversion of typed text: what each entry turns into, or
// that it is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/number_entry.h"

namespace {

TEST(WholeNumber, ConvertsSpacesSignsDecimalAndHexadecimalAndRefusesTheRest) {
  struct Case {
    std::string typed;
    std::optional<int32_t> value;
  };
  // The sign stands after leading spaces and before the $, and the digits give a magnitude:
  // $80000000 is 2147483648 and too large, while -$80000000 just fits. The lowest value is written
  // -2147483647 - 1 because 2147483648 does not fit a 32-bit int. The zeros before 42 show that
  // the value counts, not the number of digits.
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},
      {"007", 7},
      {"+12", 12},
      {"-12", -12},
      {"   -3", -3},
      {"$1F", 31},
      {"$1f", 31},
      {"$aB", 171},
      {"-$10", -16},
      {"+$0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"-$80000000", -2147483647 - 1},
      {"000000000000000000042", 42},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12a", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"- 12", std::nullopt},
      {"+-1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"$G", std::nullopt},
      {"$ 1", std::nullopt},
      {"0x10", std::nullopt},
      {"1$0", std::nullopt},
      {"1e3", std::nullopt},
      {"1.5", std::nullopt},
      {"\t5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    // Optionals are equal when both are empty or both hold the same number, so a refusal cannot
    // pass for 0.
    EXPECT_EQ(ConvertWholeNumber(c.typed), c.value);
  }
}

}  // namespace
