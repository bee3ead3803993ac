/*
 * Parses a tool's command line with getopt_long and turns the outcome into an exit code.
 * ParseToolCommandLine hands each option's value to its take function and collects the remaining
 * names; EndOnUsage then decides whether the tool stops or goes on.
 */
#include "support/command_line/command_line.h"

#include <getopt.h>

#include <cstdio>

namespace {

// getopt_long's codes for the tool's own options: past every character.
constexpr int kFirstOptionCode = 1000;
// One below the first option code, so it is neither a character nor an index into options.
constexpr int kVersionCode = 999;

// "--colour=5" gives "--colour"; without '=' find returns npos and the whole text stays.
std::string WithoutValue(const char* argument) {
  const std::string text = argument;
  return text.substr(0, text.find('='));
}

}  // namespace

bool ParseToolCommandLine(int argc, char** argv, const std::vector<ToolOption>& options, ToolCommandLine* line,
                          std::string* whyNot) {
  // Option i gets code 1000 + i, so the third returns 1002 and leads back to options[2]. The
  // entries point into the names held by options, which must stay unchanged during the scan.
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < options.size(); ++i)
    longOptions.push_back({options[i].name.c_str(), options[i].takesValue ? required_argument : no_argument, nullptr,
                           kFirstOptionCode + static_cast<int>(i)});
  longOptions.push_back({"help", no_argument, nullptr, 'h'});
  longOptions.push_back({"version", no_argument, nullptr, kVersionCode});
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // Messages are ours; 0 starts the scan afresh (glibc), as a second parse
  // in one process (a test) needs.
  opterr = 0;
  optind = 0;
  // The leading ':' tells a missing value from an unknown option.
  for (int code; (code = getopt_long(argc, argv, ":h", longOptions.data(), nullptr)) != -1;) {
    if (code == 'h') {
      line->help = true;
    } else if (code == kVersionCode) {
      line->version = true;
    } else if (code == ':' || code == '?') {
      // On an error optopt holds the code of the option concerned; for an unknown long option it
      // is 0, so the index falls below zero.
      const int index = optopt - kFirstOptionCode;
      const bool ours = index >= 0 && index < static_cast<int>(options.size());
      if (code == ':' && ours) {
        *whyNot = "--" + options[index].name + " needs " + options[index].needs;
      } else if (ours) {
        *whyNot = "--" + options[index].name + " takes no value";
      } else if (optopt != 0 && optopt < kVersionCode) {
        *whyNot = std::string("unknown option -") + static_cast<char>(optopt);
      } else {
        *whyNot = "unknown option " + WithoutValue(argv[optind - 1]);
      }
      return false;
    } else {
      const ToolOption& option = options[code - kFirstOptionCode];
      // A refusal stops the parse at once, but options taken before it have already had their
      // effect.
      if (!option.take(optarg != nullptr ? optarg : "", whyNot)) return false;
    }
  }
  // getopt_long has moved the names behind the options, so they start at optind.
  for (int i = optind; i < argc; ++i) line->names.push_back(argv[i]);
  return true;
}

int WrongUsage(const char* tool, const char* usage, const std::string& whyNot) {
  std::fprintf(stderr, "%s: %s\n%s\n", tool, whyNot.c_str(), usage);
  return kToolWrongUsage;
}

int EndOnUsage(const char* tool, const char* usage, bool parsed, const ToolCommandLine& line, const std::string& whyNot) {
  // A failed parse comes first, so wrong usage wins even when --help was read before the error.
  if (!parsed) return WrongUsage(tool, usage, whyNot);
  if (line.help) {
    std::printf("%s\n", usage);
    return kToolDone;
  }
  if (line.version) {
    std::printf("%s (TRAK) %s\n", tool, TRAK_VERSION);
    return kToolDone;
  }
  return -1;
}
