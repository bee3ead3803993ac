#include "trakrender/input_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/program_exit.h"
#include "player/player_state.h"
#include "support/files/file_helpers.h"
#include "support/files/run_program.h"
#include "support/trip/trip_file.h"

namespace {

constexpr off_t kPaletteBytes = 768;
constexpr off_t kIconBytes = 2400;

// A regular file that can be opened for reading, and its size.
bool ReadableFile(const std::string& path, off_t* size, std::string* why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *why = "not a file";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  std::fclose(file);
  *size = info.st_size;
  return true;
}

// What is wrong with the trip file of this size and header; empty when it
// holds everything its counts promise.
std::string TripDamage(off_t size, const TripHeader& header) {
  const off_t originEnd = kTrackOffset + kSegmentBytes;
  if (size < originEnd) return "it is too short to be a trip file";
  if (header.segmentCount < 1 || header.segmentCount > kMaxSegments)
    return "it says it holds " + std::to_string(header.segmentCount) + " route elements (a trip holds 1 to " +
           std::to_string(kMaxSegments) + ")";
  if (header.noteCount < 0 || header.noteCount > kMaxNotes)
    return "it says it holds " + std::to_string(header.noteCount) + " notes (a trip holds up to " +
           std::to_string(kMaxNotes) + ")";
  if (size < kTrackOffset + off_t{kSegmentBytes} * header.segmentCount)
    return "it ends before its " + std::to_string(header.segmentCount) + " route elements";
  if (header.noteCount > 0 && size < NotesOffset(header.segmentCount) + off_t{kNoteBytes} * header.noteCount)
    return "it ends before its " + std::to_string(header.noteCount) + " notes";
  return "";
}

bool CheckPlayerFile(const std::string& name, off_t bytes, const std::string& neededFor, std::string* whyNot) {
  off_t size = 0;
  std::string why;
  if (!ReadableFile(name, &size, &why)) {
    *whyNot = "cannot read the player's " + neededFor + " " + name + " in this folder: " + why;
    return false;
  }
  if (size < bytes) {
    *whyNot = "the player's " + neededFor + " " + name + " is too short (" + std::to_string(size) + " bytes, not " +
              std::to_string(bytes) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool CheckReplayInputs(const std::string& tripPath, bool panel, std::string* whyNot) {
  off_t size = 0;
  std::string why;
  if (!ReadableFile(tripPath, &size, &why)) {
    *whyNot = "cannot read the trip " + tripPath + ": " + why;
    return false;
  }
  const TripHeader header = ReadTripHeader(tripPath);
  const std::string damage = TripDamage(size, header);
  if (!damage.empty()) {
    *whyNot = "the trip " + tripPath + " is damaged: " + damage;
    return false;
  }
  const std::string picture = header.backgroundName.str();
  if (!IsBackgroundProgram(picture)) {
    *whyNot = picture.empty() ? "the trip " + tripPath + " names no picture program"
                              : "the picture program " + ShownOnTerminal(picture) + " that " + tripPath +
                                    " names is not in this folder (a file whose third byte is 255)";
    return false;
  }
  if (!CheckPlayerFile(kPlayerPaletteFile, kPaletteBytes, "palette", whyNot)) return false;
  if (panel) {
    for (const char* icon : {kPlayerIconFileA, kPlayerIconFileB})
      if (!CheckPlayerFile(icon, kIconBytes, "icon", whyNot)) return false;
  }
  return true;
}
