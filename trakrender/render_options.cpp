/*
 * Turns the command line into a RenderRequest. Each row of kOptions gives an option's name, kind,
 * range and the request field it fills, and ParseRenderArguments makes from it an entry for the
 * shared command line parser. That parser hands each value to TakeValue, which checks and stores
 * it. The names left over are the trips, with the output last, and the output's ending decides its
 * kind.
 */
#include "trakrender/render_options.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "support/command_line/command_line.h"

namespace {

// The options and their ranges. A flag takes no value; a whole number and
// seconds (decimals allowed) take the next argument, or the part after '='
// ("--fps=25"), written in plain decimal digits (command_line.h).
enum class ValueKind { Flag, WholeNumber, Seconds };
// One of the three member pointers is set, the one that matches the kind; the others are null and
// must not be followed. The range is inclusive and has no meaning for a flag.
struct OptionRow {
  const char* name;
  ValueKind kind;
  double lowest;
  double highest;
  bool RenderRequest::*flag;
  int RenderRequest::*whole;
  double RenderRequest::*seconds;
};
// GIF frame times are counted in hundredths of a second, and browsers slow
// down frames shorter than two hundredths: 50 frames a second at most.
constexpr OptionRow kOptions[] = {
    {"--panel", ValueKind::Flag, 0, 0, &RenderRequest::panel, nullptr, nullptr},
    {"--fps", ValueKind::WholeNumber, 1, 50, nullptr, &RenderRequest::framesPerSecond, nullptr},
    {"--elements-per-frame", ValueKind::WholeNumber, 1, 5000, nullptr, &RenderRequest::elementsPerFrame, nullptr},
    {"--hold", ValueKind::Seconds, 0, 60, nullptr, nullptr, &RenderRequest::holdSeconds},
    {"--scale", ValueKind::WholeNumber, 1, 2, nullptr, &RenderRequest::scale, nullptr},
};

std::string Lower(std::string text) {
  // Only A to Z are changed, whatever the locale; bytes of other letters stay as they are.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The text must be longer than the ending, so a file named just ".png" is not taken as a
  // picture.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool KindOfOutput(const std::string& path, OutputKind* kind) {
  // The slash is looked at before the endings, so "out.gif/" is a folder of frames and not an
  // animation.
  if (!path.empty() && path.back() == '/') {
    *kind = OutputKind::FrameFolder;
    return true;
  }
  // Only this copy is lowered, so "OUT.PNG" counts as a picture and keeps its own spelling on
  // disk.
  const std::string lower = Lower(path);
  if (EndsWith(lower, ".png")) {
    *kind = OutputKind::Png;
    return true;
  }
  if (EndsWith(lower, ".gif")) {
    *kind = OutputKind::Gif;
    return true;
  }
  if (EndsWith(lower, ".mp4")) {
    *kind = OutputKind::Mp4;
    return true;
  }
  if (EndsWith(lower, ".webm")) {
    *kind = OutputKind::WebM;
    return true;
  }
  if (EndsWith(lower, ".html")) {
    *kind = OutputKind::WebPage;
    return true;
  }
  return false;
}

// Decimal digits, and with decimals one point among them ("2.5", ".5");
// no sign, space, exponent, hexadecimal or "inf".
bool ParsePlainNumber(const std::string& text, bool decimals, double* number) {
  // The digit is tracked apart from the point, so that "." alone and an empty value are refused.
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && decimals && !point) {
      point = true;
    } else {
      return false;
    }
  }
  const char* end = text.data() + text.size();
  // from_chars does not depend on the locale, so the point is always the decimal sign. A number
  // too large for a double gives an error and is refused.
  auto [stop, error] = std::from_chars(text.data(), end, *number, std::chars_format::fixed);
  return digit && error == std::errc() && stop == end;
}

bool TakeValue(const OptionRow& row, const std::string& value, RenderRequest* request, std::string* whyNot) {
  double number = 0;
  const bool read = ParsePlainNumber(value, row.kind == ValueKind::Seconds, &number);
  if (!read || number < row.lowest || number > row.highest) {
    char range[64];
    // %g leaves out needless zeros, so --fps 60 is answered with "from 1 to 50".
    std::snprintf(range, sizeof range, "%g to %g", row.lowest, row.highest);
    *whyNot = std::string(row.name) + " takes " + (row.kind == ValueKind::Seconds ? "seconds" : "a whole number") +
              " from " + range + ", not \"" + value + "\"";
    return false;
  }
  // The cast loses nothing: a point was refused for this kind, and the range fits an int.
  if (row.kind == ValueKind::WholeNumber) request->*(row.whole) = static_cast<int>(number);
  if (row.kind == ValueKind::Seconds) request->*(row.seconds) = number;
  return true;
}

}  // namespace

bool ParseRenderArguments(int argc, char** argv, RenderRequest* request, std::string* whyNot) {
  std::vector<ToolOption> options;
  for (const OptionRow& row : kOptions) {
    const bool flag = row.kind == ValueKind::Flag;
    // The name is passed without its leading "--". The lambda keeps a reference to the row, which
    // is valid because kOptions lives as long as the program.
    options.push_back({row.name + 2, !flag, "a value", [&row, request, flag](const std::string& value, std::string* why) {
                         if (!flag) return TakeValue(row, value, request, why);
                         request->*(row.flag) = true;
                         return true;
                       }});
  }
  ToolCommandLine line;
  if (!ParseToolCommandLine(argc, argv, options, &line, whyNot)) return false;
  request->help = line.help;
  request->version = line.version;
  // Returns before the names are counted, so help and version work without a trip or an output.
  if (line.help || line.version) return true;
  if (line.names.size() < 2) {
    *whyNot = "a trip file and an output name are needed";
    return false;
  }
  // For "A.TRP B.TRP out.gif" the trips are the first two names, in the order given, and the
  // output is "out.gif". The check above guarantees at least one trip.
  request->tripPaths.assign(line.names.begin(), line.names.end() - 1);
  request->outputPath = line.names.back();
  if (!KindOfOutput(request->outputPath, &request->kind)) {
    *whyNot = "the output " + request->outputPath +
              " must end in .png (a picture), .gif (an animation), .mp4 or .webm (a video), .html (a web"
              " page), or be a folder name ending in / (frames)";
    return false;
  }
  return true;
}
