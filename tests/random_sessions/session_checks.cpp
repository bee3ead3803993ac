/*
 * Judges what a finished run left behind: how the process ended, and the state of its folder.
 * Standard error is cut into lines, and one test tells the marker answers apart: the marker count
 * picks them out, the ending check drops them, so that what remains has to fit the exit taken. The
 * folder check compares names, then reads each trip file and writes it again to compare the bytes.
 * Reading switches the current folder of the whole process, so nothing else may rely on relative
 * paths meanwhile.
 */
#include "tests/random_sessions/session_checks.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sstream>

#include "platform/headless_script.h"
#include "platform/program_end.h"
#include "support/trip/trip_file.h"
#include "tests/harness/file_bytes.h"
#include "tests/harness/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const char kMarkerAnswer[] = "headless: ";
const char kMarkerAnswerEnd[] = " frames shown";
const char kScriptEnded[] = "headless: the input script has ended";
// The one fatal stop random keys may reach on purpose: Esc on the editor's
// start screen or in its picture list.
const char kGaveUp[] = "FATAL ERROR: Prerusenie, lebo lenivy OR nerozhodny user  !!!";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The length test comes before the subtraction, which would wrap on a shorter line. "headless: 12
// frames shown" passes, while the line that reports the script's end shares only the start and
// stays among the other error lines.
bool IsMarkerAnswer(const std::string& line) {
  return line.rfind(kMarkerAnswer, 0) == 0 && line.size() > std::strlen(kMarkerAnswerEnd) &&
         line.compare(line.size() - std::strlen(kMarkerAnswerEnd), std::string::npos, kMarkerAnswerEnd) == 0;
}

// Standard error without the answers to the event markers.
std::vector<std::string> OtherErrorLines(const std::string& err) {
  std::vector<std::string> lines = Lines(err);
  lines.erase(std::remove_if(lines.begin(), lines.end(), IsMarkerAnswer), lines.end());
  return lines;
}

bool LooksLikeSanitizer(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) return true;
  return false;
}

// With 7 lines and a most of 5 the text holds five lines and "... (2 more lines)".
std::string Joined(const std::vector<std::string>& lines, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) text += "\n    " + lines[i];
  if (lines.size() > most) text += "\n    ... (" + std::to_string(lines.size() - most) + " more lines)";
  return text;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Why the trip file does not read back as the file it is; empty when it does.
std::string TripReadFault(const fs::path& folder, const std::string& name) {
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  TripDocument trip;
  std::string fault;
  try {
    (void)ReadTripFile(trip, name);
  } catch (const ProgramExit& exit) {
    // Kept for later rather than returned here, so that the current folder is put back first.
    fault = "the trip reader stops on it:" + Joined(exit.lines, 5);
  }
  // The name is relative, so the header too is read before the folder is switched back.
  const TripHeader header = ReadTripHeader(name);
  fs::current_path(before);
  if (!fault.empty()) return fault;
  // A reader that cuts a trip need not stop on it, so the counts it took are held against the
  // header's.
  if (header.segmentCount != trip.segmentCount || header.noteCount != trip.noteCount)
    return "the trip reader takes " + std::to_string(trip.segmentCount) + " route elements and " +
           std::to_string(trip.noteCount) + " notes of the " + std::to_string(header.segmentCount) + " and " +
           std::to_string(header.noteCount) + " it counts";
  TempFolder scratch("trak-trip-again");
  const fs::path again = scratch.path / "AGAIN.TRP";
  if (!WriteTripFile(trip, again.string())) return "what was read cannot be written again";
  const std::string bytes = FileBytes(folder / name);
  const std::string written = FileBytes(again);
  if (bytes != written) {
    // When one file is the start of the other, the scan ends at the shorter one's length: 100 and
    // 104 bytes give offset 100.
    std::size_t at = 0;
    while (at < bytes.size() && at < written.size() && bytes[at] == written[at]) ++at;
    return "what was read writes other bytes: " + std::to_string(bytes.size()) + " bytes, rewritten " +
           std::to_string(written.size()) + ", first difference at offset " + std::to_string(at);
  }
  return {};
}

}  // namespace

int EventMarkersSeen(const std::string& err) {
  const std::vector<std::string> lines = Lines(err);
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsMarkerAnswer));
}

// The order matters: a sanitizer report is named before the exit code or signal it may come with,
// and a hang before the signal of the kill.
Ending HowItEnded(const ProgramRun& run) {
  const std::vector<std::string> errLines = OtherErrorLines(run.err);
  if (LooksLikeSanitizer(errLines)) return {false, "a sanitizer report on standard error:" + Joined(errLines, 40)};
  if (run.hung) return {false, "no end within the hang guard: killed"};
  if (run.signal != 0)
    return {false, "ended by signal " + std::to_string(run.signal) + " (" + strsignal(run.signal) + ")" +
                       Joined(errLines, 20)};
  const std::vector<std::string> outLines = run.OutLines();
  const bool gaveUp = std::find(outLines.begin(), outLines.end(), kGaveUp) != outLines.end();
  if (run.exitCode == 0 && errLines.empty()) return {true, "its own end (exit code 0)"};
  // Exactly this one line may remain; a second one makes the ending a fault.
  if (run.exitCode == kScriptEndedExitCode && errLines == std::vector<std::string>{kScriptEnded})
    return {true, "the end of the script (exit code 3)"};
  if (run.exitCode == 255 && gaveUp && errLines.empty()) return {true, "the user gave up (Esc, exit code 255)"};
  // The minimum keeps the start iterator inside the list when fewer than 5 lines were printed.
  return {false, "exit code " + std::to_string(run.exitCode) + ", standard error:" + Joined(errLines, 20) +
                     "\n  standard output ends:" +
                     Joined(std::vector<std::string>(outLines.end() - std::min<std::size_t>(outLines.size(), 5),
                                                     outLines.end()),
                            5)};
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

std::vector<std::string> TripFilesIn(const fs::path& folder) {
  std::vector<std::string> trips;
  for (const std::string& name : NamesIn(folder))
    if (EndsWith(name, ".TRP")) trips.push_back(name);
  return trips;
}

std::vector<std::string> FolderFaults(const fs::path& folder, const std::set<std::string>& namesBefore) {
  std::vector<std::string> faults;
  const std::set<std::string> names = NamesIn(folder);
  for (const std::string& name : namesBefore)
    if (names.count(name) == 0) faults.push_back(name + " is gone");
  for (const std::string& name : names) {
    const bool trip = EndsWith(name, ".TRP");
    // symlink_status does not follow links, so a new link named A.TRP counts as stray even when it
    // leads to a good trip file.
    if (namesBefore.count(name) == 0 && !(trip && fs::is_regular_file(fs::symlink_status(folder / name))))
      faults.push_back("a stray file is left: " + name);
    // Trips that were there before are read as well, since a run may have replaced them.
    if (!trip || !fs::is_regular_file(fs::symlink_status(folder / name))) continue;
    const std::string fault = TripReadFault(folder, name);
    if (!fault.empty()) faults.push_back(name + ": " + fault);
  }
  return faults;
}
