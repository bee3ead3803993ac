// trakgpx: turns a GPS ride (a GPX track or route) into a trip over a georeferenced
// background program, which the editor and the player open as if the route
// had been drawn.
//
//   trakgpx RIDE.gpx NAME.EXE OUT.TRP [--colour N] [--track K|all | --route K] [--pace SECONDS|auto]
//   trakgpx TRIP.TRP OUT.gpx
//
// The second form goes the other way: the trip's route and notes become a
// GPX track and waypoints (trip_to_gpx.h), over its georeferenced picture.
//
// NAME.EXE must have been made with trakpic --bounds. --colour: the palette
// index of the route and the notes (default 255); --track: which track of the
// file, from 1, or all of them joined (default: the first that has points,
// else the first route that has); --route: which route of the file, from 1;
// --pace: one segment for every so many seconds of the ride's own time, or
// the fewest seconds that fit (default: the route shaped by its corners).
// Options as every command-line tool takes them (--colour=5 too, and --
// before a name starting with '-'); --help and --version. Exit status: 0
// written (warnings on standard error), 1 refused or failed (one line on
// standard error says why; nothing is written), 2 wrong usage.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "support/command_line/command_line.h"
#include "trakgpx/gpx_to_trip.h"
#include "trakgpx/trip_to_gpx.h"

namespace {

constexpr int kFailed = 1;

constexpr const char* kUsage =
    "usage: trakgpx RIDE.gpx NAME.EXE OUT.TRP [--colour N] [--track K|all | --route K] [--pace SECONDS|auto]\n"
    "       trakgpx TRIP.TRP OUT.gpx";

bool ParseWholeNumber(const std::string& text, int* value) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return !text.empty() && error == std::errc() && stop == end;
}

// A whole number within its range, in plain decimal digits.
ToolOption NumberOption(const char* name, int* field, int lowest, int highest, const char* meaning) {
  return {name, true, meaning, [=](const std::string& value, std::string* whyNot) {
            int number = 0;
            if (ParseWholeNumber(value, &number) && number >= lowest && number <= highest) {
              *field = number;
              return true;
            }
            *whyNot = std::string("--") + name + " needs " + meaning + ", not " + value;
            return false;
          }};
}

// --track K or --track all, or --route K: which ride of the file; not both.
ToolOption RideOption(const char* name, GpxSelection* selection, const char* meaning) {
  const bool track = std::string(name) == "track";
  return {name, true, meaning, [=](const std::string& value, std::string* whyNot) {
            const RideChoice other = selection->choice;
            if (other != RideChoice::kFirstWithPoints && (other == RideChoice::kRoute) == track) {
              *whyNot = "--track and --route cannot be given together";
              return false;
            }
            int number = 0;
            if (track && value == "all") {
              selection->choice = RideChoice::kAllTracks;
              return true;
            }
            if (ParseWholeNumber(value, &number) && number >= 1 && number <= 1000000) {
              selection->choice = track ? RideChoice::kTrack : RideChoice::kRoute;
              selection->number = number;
              return true;
            }
            *whyNot = std::string("--") + name + " needs " + meaning + ", not " + value;
            return false;
          }};
}

// --pace SECONDS or --pace auto.
ToolOption PaceOption(long* pace) {
  const char* meaning = "a number of seconds from 1 or auto";
  return {"pace", true, meaning, [=](const std::string& value, std::string* whyNot) {
            int seconds = 0;
            if (value == "auto") {
              *pace = kFittingPace;
              return true;
            }
            if (ParseWholeNumber(value, &seconds) && seconds >= 1) {
              *pace = seconds;
              return true;
            }
            *whyNot = std::string("--pace needs ") + meaning + ", not " + value;
            return false;
          }};
}

}  // namespace

int main(int argc, char** argv) {
  GpxRequest request;
  const std::vector<ToolOption> options = {
      NumberOption("colour", &request.colour, 0, 255, "a palette index 0..255"),
      RideOption("track", &request.selection, "a track number from 1 or all"),
      RideOption("route", &request.selection, "a route number from 1"),
      PaceOption(&request.pace),
  };
  ToolCommandLine line;
  std::string whyNot;
  const bool parsed = ParseToolCommandLine(argc, argv, options, &line, &whyNot);
  if (const int code = EndOnUsage("trakgpx", kUsage, parsed, line, whyNot); code >= 0) return code;
  if (AsksForGpxExport(line.names)) return RunGpxExport(line.names);
  if (line.names.size() != 3)
    return WrongUsage("trakgpx", kUsage,
                      line.names.size() < 3 ? "a GPX file, a picture program and a trip file name are needed"
                                            : "too many file names");
  request.gpxPath = line.names[0];
  request.picturePath = line.names[1];
  request.tripPath = line.names[2];

  GpxOutcome outcome;
  if (!GpxToTrip(request, &outcome, &whyNot)) {
    std::fprintf(stderr, "trakgpx: %s\n", whyNot.c_str());
    return kFailed;
  }
  for (const std::string& warning : outcome.warnings) std::fprintf(stderr, "trakgpx: warning: %s\n", warning.c_str());
  std::printf("trakgpx: %s\n", outcome.summary.c_str());
  return kToolDone;
}
