// The command line of the companion tools (trakpic, trakgpx, trakrender), read
// the way command-line tools read theirs (glibc's getopt_long): long options
// as --NAME VALUE or --NAME=VALUE, unambiguous abbreviations of them, options
// and names in any order, and "--" to end the options, so a file whose name
// starts with '-' can be given. -h and --help ask for the usage, --version for
// the version. All three end the same way: the usage on standard output and
// exit code 0 when asked for, the reason and the usage on standard error and
// exit code 2 for wrong usage.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr int kToolDone = 0;
constexpr int kToolWrongUsage = 2;

// One option of a tool. take gets its value ("" for a flag) and refuses a
// value it cannot use, saying why.
struct ToolOption {
  std::string name;   // without the dashes: "colour"
  bool takesValue = false;
  std::string needs;  // what a missing value should have been: "a file name"
  std::function<bool(const std::string& value, std::string* whyNot)> take;
};

struct ToolCommandLine {
  std::vector<std::string> names;  // the arguments that are not options, in order
  bool help = false;
  bool version = false;
};

// False with one line saying what is wrong: an unknown option, a value
// missing or refused, a value given to a flag.
bool ParseToolCommandLine(int argc, char** argv, const std::vector<ToolOption>& options, ToolCommandLine* line,
                          std::string* whyNot);

// Ends a tool on wrong usage, --help or --version: writes what each asks for
// and returns the exit code; returns -1 when the tool is to go on.
int EndOnUsage(const char* tool, const char* usage, bool parsed, const ToolCommandLine& line, const std::string& whyNot);
// Wrong usage found after the parse (the names): the reason and the usage on
// standard error; returns kToolWrongUsage.
int WrongUsage(const char* tool, const char* usage, const std::string& whyNot);
