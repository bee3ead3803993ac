// Several trips replayed one after another over one picture: each trip's
// pass is drawn over the finished routes of the trips before it, in its own
// colours and with its own notes, and begins as the player begins a trip it
// has loaded (the marker in the middle, speed 1, its first pass). With the
// panel, the details, status line, magnifier and marker follow the trip
// being drawn. What stands under a trip is the screen as the trips before it
// leave it without the panel (the picture under the first): the panel, and
// the rulers it leaves at the screen's edges, belong to the trip that drew
// them and are drawn afresh for the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/trip/trip_document.h"
#include "trakrender/replay.h"

// At most this many trips in one replay: a season of rides, and what a web
// page can hold the finished routes of.
constexpr std::size_t kMostTrips = 100;

struct TripSequence {
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<TripDocument>> trips;
  int32_t elements = 0;  // of all the trips together
};

// Reads every trip as ReadReplayTrip does. Trips over different picture
// programs, or more than kMostTrips, are refused with one line.
bool ReadTripSequence(const std::vector<std::string>& paths, TripSequence* sequence, std::string* whyNot);

// How far the replay of the sequence has come.
struct SequenceWalk {
  const TripSequence* sequence = nullptr;
  bool panel = false;
  std::size_t trip = 0;         // the trip being drawn
  ReplayWalk walk;              // its pass
  int32_t drawn = 0;            // elements drawn, of all the trips
  std::vector<uint8_t> under;   // with several trips: what stands under the trip being drawn
};

// "N elements", with several trips "N elements of T trips".
std::string ElementsOf(const TripSequence& sequence);

// After OpenReplayScreen: the first trip's pass begun.
SequenceWalk BeginSequence(const TripSequence& sequence, bool panel);
// Draws the next `count` elements. A trip begins when its first element is
// drawn, so after a trip's last element the screen shows its pass ended.
void AdvanceSequence(SequenceWalk& walk, int32_t count);
