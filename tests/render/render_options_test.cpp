// The numbers trakrender's options take: plain decimal digits, with one
// decimal point where seconds are asked for; a sign, a space, an exponent, a
// hexadecimal number or "inf" is wrong usage, told as a value out of range is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixtures.h"

namespace {

// One row of the table: each string in options reaches trakrender as a separate argument, so both
// "--fps", "25" and "--fps=50" can be tried.
struct NumberCase {
  std::vector<std::string> options;
  std::string refusal;  // the first line on standard error; empty: taken
};

// Shared by every accepted row, so such a row must leave the picture at full size: "--scale", "1"
// fits, while a scale of 2 would change the size told here.
const std::string kMade = "trakrender: out.png made from VYLET.TRP (177 elements, 1024 x 768)\n";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase; a failing case then shows its options instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* out) {
  for (const std::string& option : c.options) *out << option << ' ';
}

// Many refused values would be in range if read loosely: "1e1" is 10, "0x10" is 16, "0x1p3" is 8
// and "-0" is 0. Their refusal therefore tests the notation and not the limits.
const NumberCase kNumbers[] = {
    {{"--fps", "25"}, ""},
    {{"--fps=50"}, ""},
    {{"--fps", "007"}, ""},
    {{"--elements-per-frame", "5000"}, ""},
    {{"--scale", "1"}, ""},
    {{"--hold", "2.5"}, ""},
    {{"--hold", "0"}, ""},
    {{"--hold", ".5"}, ""},
    {{"--hold", "60."}, ""},
    {{"--fps", "1e1"}, "trakrender: --fps takes a whole number from 1 to 50, not \"1e1\""},
    {{"--fps", "0x10"}, "trakrender: --fps takes a whole number from 1 to 50, not \"0x10\""},
    {{"--fps", "+5"}, "trakrender: --fps takes a whole number from 1 to 50, not \"+5\""},
    {{"--fps", " 5"}, "trakrender: --fps takes a whole number from 1 to 50, not \" 5\""},
    {{"--fps", "5 "}, "trakrender: --fps takes a whole number from 1 to 50, not \"5 \""},
    {{"--fps", "1.0"}, "trakrender: --fps takes a whole number from 1 to 50, not \"1.0\""},
    {{"--fps="}, "trakrender: --fps takes a whole number from 1 to 50, not \"\""},
    {{"--elements-per-frame", "1e3"},
     "trakrender: --elements-per-frame takes a whole number from 1 to 5000, not \"1e3\""},
    {{"--scale", "2e0"}, "trakrender: --scale takes a whole number from 1 to 2, not \"2e0\""},
    {{"--scale", "0x2"}, "trakrender: --scale takes a whole number from 1 to 2, not \"0x2\""},
    {{"--hold", "1e1"}, "trakrender: --hold takes seconds from 0 to 60, not \"1e1\""},
    {{"--hold", "0x1p3"}, "trakrender: --hold takes seconds from 0 to 60, not \"0x1p3\""},
    {{"--hold", "-0"}, "trakrender: --hold takes seconds from 0 to 60, not \"-0\""},
    {{"--hold", "+1"}, "trakrender: --hold takes seconds from 0 to 60, not \"+1\""},
    {{"--hold", "inf"}, "trakrender: --hold takes seconds from 0 to 60, not \"inf\""},
    {{"--hold", "1.2.3"}, "trakrender: --hold takes seconds from 0 to 60, not \"1.2.3\""},
    {{"--hold", "."}, "trakrender: --hold takes seconds from 0 to 60, not \".\""},
    {{"--hold", "1,5"}, "trakrender: --hold takes seconds from 0 to 60, not \"1,5\""},
};

class RenderNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RenderNumbers, ArePlainDecimalDigits) {
  const NumberCase& c = GetParam();
  TestFolder folder;
  std::vector<std::string> arguments = {"VYLET.TRP", "out.png"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  ProgramRun run = RunRender(folder, arguments);
  if (c.refusal.empty()) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kMade);
  } else {
    EXPECT_EQ(run.exitCode, 2);
    // Just the first line is compared, so more text may follow it; without a line break find gives
    // npos and substr keeps the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.refusal);
    EXPECT_EQ(run.out, "");
  }
}

// Cases are named by their index in the table, so a row put in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Options, RenderNumbers, ::testing::ValuesIn(kNumbers));

}  // namespace
