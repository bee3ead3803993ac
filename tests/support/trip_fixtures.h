// Trips made by code for the trip file tests, the seed corpus and the fuzzer.
#pragma once

#include <string>

#include "support/trip/trip_document.h"

// A trip of `segments` track elements (the all-zero origin element first) and
// `notes` notes, every field filled with values that differ from element to
// element, on the background program "MAPA.EXE".
TripDocument MakeTrip(int segments, int notes);

// The 9 and 60 bytes a track element and a note take in a trip file, put
// together here from the file layout byte by byte.
std::string SegmentBytes(const TrackSegment& segment);
std::string NoteBytes(const Note& note);
