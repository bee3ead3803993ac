// The trip file (".TRP"): the trip document's only persistent form, read by
// both programs, written by the editor. Little-endian, in this layout:
//
//   offset 0    364 bytes  header (TripHeader below)
//   offset 364    5 bytes  filler (zero)
//   offset 369  9 x N      track elements 1..N, N = segmentCount
//   then          0..59    filler (zero), up to P = 60 x ceil((369 + 9N) / 60)
//   offset P   60 x M      notes 1..M, M = noteCount
//
// Header: 0 signature (length byte 100 + a fixed 100-character notice),
// 101 segment count (int32), 105 note count (int32), 109 creation stamp
// (6 x uint16), 121 trip date (3 x uint16), 127 distance (uint16),
// 129 description (length byte + 20), 150 text (length byte + 200),
// 351 background name (length byte + 12). A text's bytes after its length are
// zero. A segment is xFrom, xTo, yFrom, yTo (int16), colour (uint8); a note is
// x, y (int16), colour (uint8), text (length byte + 50), anchor (int32).
// The file ends after the last part that has content: an empty trip (only the
// origin element) is 378 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "support/trip/trip_document.h"

constexpr int kTripHeaderBytes = 364;
constexpr int kTrackOffset = 369;
constexpr int kSegmentBytes = 9;
constexpr int kNoteBytes = 60;

// The fixed notice every writer stores as the signature; readers skip it.
extern const char kTripSignature[];
constexpr int kTripSignatureLength = 100;

// The offset of the first note for a track of this many elements: the first
// multiple of 60 that is not below the end of the track.
constexpr int NotesOffset(int segmentCount) {
  return (kTrackOffset + kSegmentBytes * segmentCount + kNoteBytes - 1) / kNoteBytes * kNoteBytes;
}

// The header as stored, for the file chooser's columns.
struct TripHeader {
  std::string signature;
  int32_t segmentCount = 0;  // as stored, all 32 bits
  int32_t noteCount = 0;
  TripStamp creationStamp;
  TripDate tripDate;
  uint16_t distanceKm = 0;
  ShortText<20> description;
  ShortText<200> text;
  ShortText<12> backgroundName;
};

// Replaces the file with the whole document, crash-safely: the new content
// goes to a temporary file in the same folder (".trak-save-" + the process id
// + six random characters), which is synced and renamed over the old one, and
// then the folder is synced. Returns false, with errno saying why, when the
// file could not be written, also past the file-size limit; up to the rename
// that leaves the old file (if any) untouched and no temporary file behind,
// and so does an ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) during the
// save. A killed run's temporaries in the folder are removed first. A failed
// sync of the folder after the rename, where the new content is already in
// place but may not outlast a power cut, still counts as saved, with one line
// on standard error. A read-only file (no write permission for its owner) is
// not replaced, as DOS would not open it for writing (EACCES), nor a file
// this user may not write; nor is a folder (EISDIR).
bool WriteTripFile(const TripDocument& trip, const std::string& fileName);
// The same for a file that must not be there yet: false (EEXIST), and
// nothing replaced, when one of that name is (or appears meanwhile).
bool WriteNewTripFile(const TripDocument& trip, const std::string& fileName);

// Removes the save temporaries that runs no longer alive left in the folder
// (regular files of this user only); the editor does it when it starts.
void RemoveSaveLeftovers(const std::string& folder);

// The first 364 bytes of the file as a header. Bytes missing at the end of a
// short (or unreadable) file read as zero, and a text is cut where the file ends.
TripHeader ReadTripHeader(const std::string& fileName);

// What reading a trip file found, beside the document it filled.
struct TripReadResult {
  // Why the file could not be read at all ("not a file", or the system's
  // reason); empty when it was read. The document then holds what an empty
  // file gives.
  std::string unreadable;
  // What the file lacks of what its counts promise, or how its counts pass a
  // trip's capacities ("it ends before its 12 route elements"); empty for a
  // whole file. The document holds what there is, as below.
  std::string damage;
  // False when the picture program the file names is not a background
  // program of the current directory (IsBackgroundProgram: a path, a folder
  // or a file without 255 as its third byte counts as missing); nothing past
  // the header is read then.
  bool pictureFound = true;
};

// Replaces the document's file-held fields (all but fileName) with the file's
// content and says what it found; it never stops the program; its callers
// decide what a missing picture or a damaged file means to them.
//
// A damaged file never makes the document hold more than its capacities:
// - the counts are taken from their low 16 (track) and 8 (notes) bits and cut
//   to 5000 elements and 50 notes;
// - a file that ends before its counts say holds only its whole elements and
//   whole notes; the notes are still looked for where the stored segment count
//   puts them;
// - the track always keeps at least its origin element: a count of 0, or a
//   file that ends before element 1, gives segmentCount 1 with an all-zero
//   element 1;
// - a file shorter than its header reads as if the missing bytes were zero
//   (texts end where the file ends), which leaves an empty background name,
//   and so a missing picture.
TripReadResult ReadTripFile(TripDocument& trip, const std::string& fileName);
