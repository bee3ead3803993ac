/*
 * Builds trips in memory and, separately, the bytes that single track elements and notes take in a
 * file. MakeTrip derives the values from the index, so a swapped element or note shows up. The
 * byte functions join the fields low byte first without calling any trip writer, which gives tests
 * an independent expectation.
 */
#include "tests/support/trip_fixtures.h"

namespace {

std::string Little16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The unsigned copy makes the shifts bring in zeros, so the top byte needs no mask.
std::string Little32(int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
          static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

}  // namespace

TripDocument MakeTrip(int segments, int notes) {
  TripDocument trip;
  trip.fileName = "TRASA.TRP";
  trip.backgroundName = "MAPA.EXE";
  trip.segmentCount = static_cast<uint16_t>(segments);
  // Element 1 keeps its initial state. The colour wraps, so element 256 gets 0.
  for (int i = 2; i <= segments; ++i) {
    trip.track[i] = TrackSegment{static_cast<int16_t>(3 * i), static_cast<int16_t>(3 * i + 1),
                                 static_cast<int16_t>(767 - i % 768), static_cast<int16_t>(-i),
                                 static_cast<uint8_t>(i % 256)};
  }
  trip.noteCount = static_cast<uint8_t>(notes);
  for (int i = 1; i <= notes; ++i) {
    Note& note = trip.notes[i];
    note.x = static_cast<int16_t>(10 * i);
    note.y = static_cast<int16_t>(700 - 10 * i);
    note.colour = static_cast<uint8_t>(200 + i);
    note.text = "Poznamka " + std::to_string(i) + "\rdruhy riadok";
    note.anchor = i + 1;
  }
  trip.distanceKm = 123;
  trip.description = "Okolo Bratislavy";
  trip.text = "Cez Devin a Karlovu Ves spat do mesta.";
  trip.tripDate = TripDate{2023, 7, 1};
  trip.creationStamp = TripStamp{2024, 3, 17, 9, 41, 0};
  return trip;
}

std::string SegmentBytes(const TrackSegment& segment) {
  return Little16(segment.xFrom) + Little16(segment.xTo) + Little16(segment.yFrom) + Little16(segment.yTo) +
         std::string(1, static_cast<char>(segment.colour));
}

// The text may hold at most 50 characters, since zeros fill the rest: note 1 of MakeTrip has 23
// and gets 27.
std::string NoteBytes(const Note& note) {
  std::string text = note.text.str();
  return Little16(note.x) + Little16(note.y) + std::string(1, static_cast<char>(note.colour)) +
         std::string(1, static_cast<char>(text.size())) + text + std::string(50 - text.size(), '\0') +
         Little32(note.anchor);
}
