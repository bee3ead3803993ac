#include "support/trip/trip_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_writes.h"
#include "platform/own_files.h"
#include "platform/signal_cleanup.h"
#include "support/files/file_helpers.h"

const char kTripSignature[] =
    "TRAK trip file: a cycling route, its notes and its details over a background picture. Made by TRAKO.";
static_assert(sizeof kTripSignature - 1 == kTripSignatureLength);

namespace {

// The save temporary's name in the trip's folder: ".trak-save-" + pid +
// "-XXXXXX"; the dot keeps it out of the lists.
constexpr const char* kSaveTemporaryPrefix = ".trak-save-";

// Header field offsets.
constexpr int kSignatureAt = 0;
constexpr int kSegmentCountAt = 101;
constexpr int kNoteCountAt = 105;
constexpr int kCreationStampAt = 109;
constexpr int kTripDateAt = 121;
constexpr int kDistanceAt = 127;
constexpr int kDescriptionAt = 129;
constexpr int kTextAt = 150;
constexpr int kBackgroundNameAt = 351;

// Note field offsets, from the note's start.
constexpr int kNoteXAt = 0;
constexpr int kNoteYAt = 2;
constexpr int kNoteColourAt = 4;
constexpr int kNoteTextAt = 5;
constexpr int kNoteAnchorAt = 56;

// The most a reader can use: the notes of the largest track a 16-bit count
// can name. Anything after that is never looked at.
constexpr std::size_t kMostBytesRead = NotesOffset(0xFFFF) + kMaxNotes * kNoteBytes;

// --- Writing into a buffer that is already as long as the file. ---

void PutU16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A length byte, the text, and zeros up to the field's capacity (already there).
void PutText(std::string& bytes, std::size_t at, const std::string& text) {
  bytes[at] = static_cast<char>(text.size());
  text.copy(bytes.data() + at + 1, text.size());
}

void PutSegment(std::string& bytes, std::size_t at, const TrackSegment& segment) {
  PutU16(bytes, at + 0, static_cast<uint16_t>(segment.xFrom));
  PutU16(bytes, at + 2, static_cast<uint16_t>(segment.xTo));
  PutU16(bytes, at + 4, static_cast<uint16_t>(segment.yFrom));
  PutU16(bytes, at + 6, static_cast<uint16_t>(segment.yTo));
  bytes[at + 8] = static_cast<char>(segment.colour);
}

void PutNote(std::string& bytes, std::size_t at, const Note& note) {
  PutU16(bytes, at + kNoteXAt, static_cast<uint16_t>(note.x));
  PutU16(bytes, at + kNoteYAt, static_cast<uint16_t>(note.y));
  bytes[at + kNoteColourAt] = static_cast<char>(note.colour);
  PutText(bytes, at + kNoteTextAt, note.text);
  PutU32(bytes, at + kNoteAnchorAt, static_cast<uint32_t>(note.anchor));
}

void PutStamp(std::string& bytes, std::size_t at, const TripStamp& stamp) {
  const uint16_t words[] = {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.dayOfWeek};
  for (uint16_t word : words) {
    PutU16(bytes, at, word);
    at += 2;
  }
}

void PutDate(std::string& bytes, std::size_t at, const TripDate& date) {
  PutU16(bytes, at, date.year);
  PutU16(bytes, at + 2, date.month);
  PutU16(bytes, at + 4, date.day);
}

// The whole file's bytes: header, filler, track, filler, notes; the file ends
// after the last part that has content.
std::string EncodeTrip(const TripDocument& trip) {
  const int segments = std::min<int>(trip.segmentCount, kMaxSegments);
  const int notes = std::min<int>(trip.noteCount, kMaxNotes);
  const int notesAt = NotesOffset(segments);
  std::size_t size = notes > 0      ? notesAt + kNoteBytes * notes
                     : segments > 0 ? kTrackOffset + kSegmentBytes * segments
                                    : kTripHeaderBytes;
  std::string bytes(size, '\0');

  bytes[kSignatureAt] = static_cast<char>(kTripSignatureLength);
  std::memcpy(bytes.data() + kSignatureAt + 1, kTripSignature, kTripSignatureLength);
  PutU32(bytes, kSegmentCountAt, static_cast<uint32_t>(segments));
  PutU32(bytes, kNoteCountAt, static_cast<uint32_t>(notes));
  PutStamp(bytes, kCreationStampAt, trip.creationStamp);
  PutDate(bytes, kTripDateAt, trip.tripDate);
  PutU16(bytes, kDistanceAt, trip.distanceKm);
  PutText(bytes, kDescriptionAt, trip.description);
  PutText(bytes, kTextAt, trip.text);
  PutText(bytes, kBackgroundNameAt, trip.backgroundName);

  for (int i = 1; i <= segments; ++i) PutSegment(bytes, kTrackOffset + kSegmentBytes * (i - 1), trip.track[i]);
  for (int i = 1; i <= notes; ++i) PutNote(bytes, notesAt + kNoteBytes * (i - 1), trip.notes[i]);
  return bytes;
}

// --- Reading from a buffer that may end early: missing bytes read as zero. ---

uint8_t ByteAt(const std::string& bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
}

uint16_t GetU16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8);
}

uint32_t GetU32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | ByteAt(bytes, at + i);
  return value;
}

// The text cut to the field's capacity and to the end of the file.
std::string GetText(const std::string& bytes, std::size_t at, std::size_t capacity) {
  std::size_t length = std::min<std::size_t>(ByteAt(bytes, at), capacity);
  if (at + 1 >= bytes.size()) return "";
  return bytes.substr(at + 1, length);
}

TrackSegment GetSegment(const std::string& bytes, std::size_t at) {
  return TrackSegment{static_cast<int16_t>(GetU16(bytes, at + 0)), static_cast<int16_t>(GetU16(bytes, at + 2)),
                      static_cast<int16_t>(GetU16(bytes, at + 4)), static_cast<int16_t>(GetU16(bytes, at + 6)),
                      ByteAt(bytes, at + 8)};
}

Note GetNote(const std::string& bytes, std::size_t at) {
  Note note;
  note.x = static_cast<int16_t>(GetU16(bytes, at + kNoteXAt));
  note.y = static_cast<int16_t>(GetU16(bytes, at + kNoteYAt));
  note.colour = ByteAt(bytes, at + kNoteColourAt);
  note.text = GetText(bytes, at + kNoteTextAt, kNoteTextCapacity);
  note.anchor = static_cast<int32_t>(GetU32(bytes, at + kNoteAnchorAt));
  return note;
}

TripStamp GetStamp(const std::string& bytes, std::size_t at) {
  return TripStamp{GetU16(bytes, at), GetU16(bytes, at + 2), GetU16(bytes, at + 4),
                   GetU16(bytes, at + 6), GetU16(bytes, at + 8), GetU16(bytes, at + 10)};
}

TripDate GetTripDate(const std::string& bytes, std::size_t at) {
  return TripDate{GetU16(bytes, at), GetU16(bytes, at + 2), GetU16(bytes, at + 4)};
}

TripHeader DecodeHeader(const std::string& bytes) {
  TripHeader header;
  header.signature = GetText(bytes, kSignatureAt, kTripSignatureLength);
  header.segmentCount = static_cast<int32_t>(GetU32(bytes, kSegmentCountAt));
  header.noteCount = static_cast<int32_t>(GetU32(bytes, kNoteCountAt));
  header.creationStamp = GetStamp(bytes, kCreationStampAt);
  header.tripDate = GetTripDate(bytes, kTripDateAt);
  header.distanceKm = GetU16(bytes, kDistanceAt);
  header.description = GetText(bytes, kDescriptionAt, decltype(header.description)::capacity);
  header.text = GetText(bytes, kTextAt, decltype(header.text)::capacity);
  header.backgroundName = GetText(bytes, kBackgroundNameAt, decltype(header.backgroundName)::capacity);
  return header;
}

// What the file of this size lacks of what its header promises, or how its
// counts pass a trip's capacities; empty when it holds all it says.
std::string TripDamage(std::size_t size, const TripHeader& header) {
  const std::size_t originEnd = kTrackOffset + kSegmentBytes;
  if (size < originEnd) return "it is too short to be a trip file";
  if (header.segmentCount < 1 || header.segmentCount > kMaxSegments)
    return "it says it holds " + std::to_string(header.segmentCount) + " route elements (a trip holds 1 to " +
           std::to_string(kMaxSegments) + ")";
  if (header.noteCount < 0 || header.noteCount > kMaxNotes)
    return "it says it holds " + std::to_string(header.noteCount) + " notes (a trip holds up to " +
           std::to_string(kMaxNotes) + ")";
  if (size < kTrackOffset + std::size_t{kSegmentBytes} * static_cast<std::size_t>(header.segmentCount))
    return "it ends before its " + std::to_string(header.segmentCount) + " route elements";
  if (header.noteCount > 0 &&
      size < NotesOffset(header.segmentCount) + std::size_t{kNoteBytes} * static_cast<std::size_t>(header.noteCount))
    return "it ends before its " + std::to_string(header.noteCount) + " notes";
  return "";
}

// How many whole records of this size the file holds from `at` on.
std::size_t WholeRecordsFrom(const std::string& bytes, std::size_t at, std::size_t recordBytes) {
  return bytes.size() > at ? (bytes.size() - at) / recordBytes : 0;
}

// --- The crash-safe writing of a file. ---

// Puts the finished temporary in the file's place, over a file of that name
// when one may be replaced; otherwise only where no file is (a link where the
// file system has no such rename).
bool PutInPlace(const std::string& temporary, const std::string& fileName, bool mayReplace) {
  if (mayReplace) return rename(temporary.c_str(), fileName.c_str()) == 0;
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, fileName.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(temporary.c_str(), fileName.c_str()) != 0) return false;
  unlink(temporary.c_str());
  return true;
}

// False with errno set to error.
bool Refused(int error) {
  errno = error;
  return false;
}

// False with errno saying why, also when the temporary could not be made,
// written or put in place (the clean-up after it leaves errno as it was).
bool WriteFileSafely(const std::string& fileName, const std::string& bytes, bool mayReplace) {
  if (fileName.empty()) return Refused(ENOENT);
  if (fileName.back() == '/') return Refused(EISDIR);
  if (fileName.find('\0') != std::string::npos) return Refused(EINVAL);
  struct stat old {};
  const bool replacing = stat(fileName.c_str(), &old) == 0;
  if (replacing && !mayReplace) return Refused(EEXIST);
  if (replacing && S_ISDIR(old.st_mode)) return Refused(EISDIR);
  // A read-only file (as DOS saw one: no write permission for its owner) is
  // not replaced, nor one this user may not write: the rename below needs
  // only the folder's permission and would replace it all the same.
  if (replacing && ((old.st_mode & S_IWUSR) == 0 || access(fileName.c_str(), W_OK) != 0)) return Refused(EACCES);

  const std::string folder = FolderOf(fileName);
  RemoveSaveLeftovers(folder);
  // Beyond the file-size limit the write fails (and is reported) instead of
  // SIGXFSZ ending the program with the temporary left behind.
  WritesPastTheSizeLimitFail();
  std::string temporary;
  int removalSlot = -1;
  int fd = CreateOwnFile(folder, kSaveTemporaryPrefix, &temporary, &removalSlot);
  if (fd < 0) return false;
  // The new file keeps the old one's permissions, or gets a new file's.
  // Best effort: some file systems (FAT) refuse to change them.
  (void)fchmod(fd, replacing ? (old.st_mode & 07777) : NewFileMode(0666));
  errno = 0;
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  const bool renamed = written && PutInPlace(temporary, fileName, mayReplace);
  // A write that wrote nothing sets no errno.
  const int failure = errno != 0 ? errno : EIO;
  if (!renamed) unlink(temporary.c_str());
  ForgetRemovalOnSignal(removalSlot);
  if (!renamed) return Refused(failure);
  // The file is in place, so it is saved, though a power cut might still
  // undo the rename.
  errno = 0;
  if (!SyncFolder(folder))
    std::fprintf(stderr, "%s: %s is saved, but its folder could not be synced: %s\n", program_invocation_short_name,
                 fileName.c_str(), std::strerror(errno != 0 ? errno : EIO));
  return true;
}

}  // namespace

void RemoveSaveLeftovers(const std::string& folder) { RemoveDeadLeftovers(folder, kSaveTemporaryPrefix); }

bool WriteTripFile(const TripDocument& trip, const std::string& fileName) {
  return WriteFileSafely(fileName, EncodeTrip(trip), true);
}

bool WriteNewTripFile(const TripDocument& trip, const std::string& fileName) {
  return WriteFileSafely(fileName, EncodeTrip(trip), false);
}

TripHeader ReadTripHeader(const std::string& fileName) {
  return DecodeHeader(ReadFileStart(fileName, kTripHeaderBytes));
}

TripReadResult ReadTripFile(TripDocument& trip, const std::string& fileName) {
  TripReadResult result;
  const std::string bytes = ReadFileStart(fileName, kMostBytesRead, &result.unreadable);
  const TripHeader header = DecodeHeader(bytes);
  if (result.unreadable.empty()) result.damage = TripDamage(bytes.size(), header);

  // Only the low 16 and 8 bits of the stored counts are the counts.
  const int storedSegments = static_cast<uint16_t>(header.segmentCount);
  const int storedNotes = static_cast<uint8_t>(header.noteCount);
  trip.text = header.text.str();
  trip.description = header.description.str();
  trip.backgroundName = header.backgroundName.str();
  trip.creationStamp = header.creationStamp;
  trip.tripDate = header.tripDate;
  trip.distanceKm = header.distanceKm;

  result.pictureFound = IsBackgroundProgram(trip.backgroundName);
  if (!result.pictureFound) return result;

  // The track: the stored count, cut to the capacity and to the whole
  // elements the file holds, never below the origin element.
  const int segments = static_cast<int>(std::min<std::size_t>(
      std::min(storedSegments, kMaxSegments), WholeRecordsFrom(bytes, kTrackOffset, kSegmentBytes)));
  for (int i = 1; i <= segments; ++i) trip.track[i] = GetSegment(bytes, kTrackOffset + kSegmentBytes * (i - 1));
  if (segments == 0) trip.track[1] = TrackSegment{};
  trip.segmentCount = static_cast<uint16_t>(std::max(segments, 1));

  // The notes stand where the stored segment count puts them.
  const int notesAt = NotesOffset(storedSegments);
  const int notes = static_cast<int>(std::min<std::size_t>(std::min(storedNotes, kMaxNotes),
                                                           WholeRecordsFrom(bytes, notesAt, kNoteBytes)));
  for (int i = 1; i <= notes; ++i) trip.notes[i] = GetNote(bytes, notesAt + kNoteBytes * (i - 1));
  trip.noteCount = static_cast<uint8_t>(notes);
  return result;
}
