// The one trip a program holds: the background program's name, the route
// (track), the notes on the picture and the trip's details. The editor builds
// and changes it, the player only reads it; the trip file (trip_file.h) is its
// only persistent form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A text field of the trip: a byte string of at most Capacity bytes, as the
// length-prefixed strings of the file hold them. Storing a longer text keeps
// only its first Capacity bytes.
template <std::size_t Capacity>
class ShortText {
 public:
  static constexpr std::size_t capacity = Capacity;

  ShortText() = default;
  ShortText(std::string_view text) : bytes_(text.substr(0, Capacity)) {}
  ShortText& operator=(std::string_view text) {
    bytes_.assign(text.substr(0, Capacity));
    return *this;
  }

  const std::string& str() const { return bytes_; }
  operator const std::string&() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  bool operator==(const ShortText&) const = default;
  friend bool operator==(const ShortText& a, std::string_view b) { return a.bytes_ == b; }

 private:
  std::string bytes_;
};

constexpr int kMaxSegments = 5000;  // track elements, the origin element included

// The editor's drawing area: its cursor stays in these pixels (bounds
// included), so the points of a route drawn by hand lie there.
constexpr int kDrawLeft = 22;
constexpr int kDrawRight = 1000;
constexpr int kDrawTop = 50;
constexpr int kDrawBottom = 735;
constexpr int kMaxNotes = 50;
constexpr std::size_t kNoteTextCapacity = 50;

// One line of the route, drawn from (xFrom, yFrom) to (xTo, yTo); 9 bytes in
// the file, both x values first.
struct TrackSegment {
  int16_t xFrom = 0;
  int16_t xTo = 0;
  int16_t yFrom = 0;
  int16_t yTo = 0;
  uint8_t colour = 0;

  bool operator==(const TrackSegment&) const = default;
};

// A text label on the picture; 60 bytes in the file. Carriage returns (13)
// separate the lines of its text. It is drawn right after track element
// number `anchor`, the segmentCount when it was placed.
struct Note {
  int16_t x = 0;
  int16_t y = 0;
  uint8_t colour = 0;
  ShortText<kNoteTextCapacity> text;
  int32_t anchor = 0;

  bool operator==(const Note&) const = default;
};

// When the trip was started: year, month, day, hour, minute and the day of
// the week (0 = Sunday .. 6 = Saturday, as DOS reported it); no seconds.
struct TripStamp {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t dayOfWeek = 0;

  bool operator==(const TripStamp&) const = default;
};

struct TripDate {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;

  bool operator==(const TripDate&) const = default;
};

// Arrays are indexed from 1, as the track and notes are numbered: track[1] is
// the all-zero origin element, the drawn segments are track[2..segmentCount],
// the notes notes[1..noteCount]; index 0 is unused. segmentCount stays in
// 1..kMaxSegments and noteCount in 0..kMaxNotes.
struct TripDocument {
  ShortText<255> fileName;        // "NONAME.TRP" for a new trip in the editor
  ShortText<12> backgroundName;   // the background program's 8.3 file name
  std::array<TrackSegment, kMaxSegments + 1> track{};
  uint16_t segmentCount = 1;
  std::array<Note, kMaxNotes + 1> notes{};
  uint8_t noteCount = 0;
  uint16_t distanceKm = 0;
  ShortText<20> description;
  ShortText<200> text;
  TripDate tripDate;
  TripStamp creationStamp;        // set by ResetTrip; a loaded trip keeps its file's

  bool operator==(const TripDocument&) const = default;
};

// Empties the document: only the origin element (all zero) in the track, no
// notes, distance 0, empty description and text, and both the creation stamp
// and the trip date from the system clock now. The file name, the background
// name and the elements beyond the counts are left as they are.
void ResetTrip(TripDocument& trip);
