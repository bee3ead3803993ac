// trakgpx: turns a GPS ride (a GPX track) into a trip over a georeferenced
// background program, which the editor and the player open as if the route
// had been drawn.
//
//   trakgpx RIDE.gpx NAME.EXE OUT.TRP [--colour N] [--track K]
//
// NAME.EXE must have been made with trakpic --bounds. --colour: the palette
// index of the route and the notes (default 255); --track: which track of the
// file, from 1 (default: the first). Exit status: 0 written (warnings on
// standard error), 1 refused or failed (one line on standard error says why;
// nothing is written), 2 wrong usage.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "trakgpx/gpx_to_trip.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

constexpr const char* kUsage = "usage: trakgpx RIDE.gpx NAME.EXE OUT.TRP [--colour N] [--track K]";

struct Arguments {
  GpxRequest request;
  bool help = false;
};

// The options, each a whole number within its range, in plain decimal digits.
struct OptionRow {
  const char* name;
  int GpxRequest::*field;
  int lowest;
  int highest;
  const char* meaning;
};
constexpr OptionRow kOptions[] = {
    {"--colour", &GpxRequest::colour, 0, 255, "a palette index 0..255"},
    {"--track", &GpxRequest::track, 1, 1000000, "a track number from 1"},
};

bool ParseWholeNumber(const std::string& text, int* value) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return !text.empty() && error == std::errc() && stop == end;
}

bool ParseArguments(int argc, char** argv, Arguments* arguments, std::string* whyNot) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      arguments->help = true;
      return true;
    }
    if (argument.size() > 1 && argument[0] == '-') {
      const OptionRow* row = nullptr;
      for (const OptionRow& option : kOptions)
        if (argument == option.name) row = &option;
      if (row == nullptr) {
        *whyNot = "unknown option " + argument;
        return false;
      }
      int value = 0;
      if (i + 1 >= argc || !ParseWholeNumber(argv[i + 1], &value) || value < row->lowest || value > row->highest) {
        *whyNot = argument + " needs " + row->meaning + (i + 1 < argc ? ", not " + std::string(argv[i + 1]) : "");
        return false;
      }
      arguments->request.*(row->field) = value;
      ++i;
      continue;
    }
    positional.push_back(argument);
  }
  if (positional.size() != 3) {
    *whyNot = positional.size() < 3 ? "a GPX file, a picture program and a trip file name are needed"
                                    : "too many file names";
    return false;
  }
  arguments->request.gpxPath = positional[0];
  arguments->request.picturePath = positional[1];
  arguments->request.tripPath = positional[2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  std::string whyNot;
  if (!ParseArguments(argc, argv, &arguments, &whyNot)) {
    std::fprintf(stderr, "trakgpx: %s\n%s\n", whyNot.c_str(), kUsage);
    return kWrongUsage;
  }
  if (arguments.help) {
    std::printf("%s\n", kUsage);
    return kDone;
  }
  GpxOutcome outcome;
  if (!GpxToTrip(arguments.request, &outcome, &whyNot)) {
    std::fprintf(stderr, "trakgpx: %s\n", whyNot.c_str());
    return kFailed;
  }
  for (const std::string& warning : outcome.warnings) std::fprintf(stderr, "trakgpx: warning: %s\n", warning.c_str());
  std::printf("trakgpx: %s\n", outcome.summary.c_str());
  return kDone;
}
