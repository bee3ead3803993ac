/*
 * Loads trips that share one picture and draws them as one run of elements. ReadTripSequence has
 * to succeed with at least one path before BeginSequence, which takes the front trip unchecked.
 * AdvanceSequence then moves the walk and passes to the next trip when one runs out with elements
 * still owed. All trips are drawn on the player's one screen.
 */
#include "trakrender/trip_sequence.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/program_exit.h"
#include "platform/screen.h"
#include "support/shared/background.h"

namespace {

std::vector<uint8_t> ScreenNow() { return std::vector<uint8_t>(ScreenPixels(), ScreenPixels() + kScreenBytes); }

// One picture program under two names (a link) is one picture.
bool SamePicture(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // stat follows links, so equal device and inode numbers mean one file. A name that cannot be
  // looked up counts as a different picture.
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The screen as the trip being drawn leaves it without the panel: with the
// panel, its pass once more without it over what stood under it.
void KeepFinishedRoutes(SequenceWalk& s) {
  if (!s.panel) {
    s.under = ScreenNow();
    return;
  }
  // This pass overwrites the player's state and the screen, so it may run only once the trip's own
  // pass is over.
  StartPlayerAfresh(false);
  UseReplayTrip(*s.sequence->trips[s.trip]);
  ReplayWalk plain = BeginReplayOver(s.under.data(), false);
  AdvanceReplay(plain, plain.elements);
  s.under = ScreenNow();
}

void BeginNextTrip(SequenceWalk& s) {
  // Has to come before the step to the next trip: it redraws trips[s.trip] over the old s.under.
  KeepFinishedRoutes(s);
  ++s.trip;
  StartPlayerAfresh(s.panel);
  UseReplayTrip(*s.sequence->trips[s.trip]);
  s.walk = BeginReplayOver(s.under.data(), s.panel);
}

}  // namespace

bool ReadTripSequence(const std::vector<std::string>& paths, TripSequence* sequence, std::string* whyNot) {
  if (paths.size() > kMostTrips) {
    *whyNot = "at most " + std::to_string(kMostTrips) + " trips make one replay, not " + std::to_string(paths.size());
    return false;
  }
  sequence->paths = paths;
  sequence->trips.clear();
  sequence->elements = 0;
  for (const std::string& path : paths) {
    auto trip = std::make_unique<TripDocument>();
    // On failure the trips read so far stay in the sequence, which is then not fit for use.
    if (!ReadReplayTrip(path, *trip, whyNot)) return false;
    const TripDocument& first = sequence->trips.empty() ? *trip : *sequence->trips.front();
    if (!SamePicture(first.backgroundName.str(), trip->backgroundName.str())) {
      *whyNot = "the trips are over different pictures: " + paths.front() + " over " +
                ShownOnTerminal(first.backgroundName.str()) + ", " + path + " over " +
                ShownOnTerminal(trip->backgroundName.str());
      return false;
    }
    // Capped at kMaxSegments, so a larger count in a file does not swell the total.
    sequence->elements += std::min<int32_t>(trip->segmentCount, kMaxSegments);
    sequence->trips.push_back(std::move(trip));
  }
  return true;
}

std::string ElementsOf(const TripSequence& sequence) {
  std::string text = std::to_string(sequence.elements) + " elements";
  if (sequence.trips.size() > 1) text += " of " + std::to_string(sequence.trips.size()) + " trips";
  return text;
}

SequenceWalk BeginSequence(const TripSequence& sequence, bool panel) {
  SequenceWalk s;
  // Only a pointer is kept, so the sequence must outlive the walk.
  s.sequence = &sequence;
  s.panel = panel;
  UseReplayTrip(*sequence.trips.front());
  if (sequence.trips.size() == 1) {
    s.walk = BeginReplay(panel);
    return s;
  }
  RunBackground(sequence.trips.front()->backgroundName);
  s.under = ScreenNow();
  s.walk = BeginReplayOver(s.under.data(), panel);
  return s;
}

void AdvanceSequence(SequenceWalk& s, int32_t count) {
  for (;;) {
    const int32_t before = s.walk.drawn;
    AdvanceReplay(s.walk, count);
    // With trips of 10 and 5 elements and a count of 12, the first round moves 10 and leaves 2 for
    // the second trip. A count of 10 leaves 0 and returns before that trip begins.
    const int32_t moved = s.walk.drawn - before;
    s.drawn += moved;
    count -= moved;
    if (count <= 0 || s.trip + 1 >= s.sequence->trips.size()) return;
    BeginNextTrip(s);
  }
}
