// The replay trakrender records: the player's own forward pass at speed 1,
// drawn by the player's routines on the shared screen, headless. With the
// panel it is the player's screen as it is (status line, message bar,
// magnifier, marker, borders, icons, details and title line); without, the
// picture as the player paints it (its corner box black), the route and the
// notes, in their first pass's colours.
#pragma once

#include <cstdint>
#include <string>

#include "support/trip/trip_document.h"

// Headless mode for the whole run: no window is ever opened and no display
// is needed; waits cost no time. Called first, before any platform call.
void UseHeadlessMode();

// The shared screen, the player's palette (TRAKPL.PAL of the current
// directory) and fonts, and the player's state as it starts. False with one
// line when the screen cannot be made.
bool OpenReplayScreen(bool panel, std::string* whyNot);
void CloseReplayScreen();
// The player's state as it starts, with the panel on or off: each trip of a
// replay begins from it.
void StartPlayerAfresh(bool panel);

// Reads the trip as the player loads it; the status line shows the file's
// name without its folder. Trip files are outside input, so one that cannot
// be read, is damaged or names a picture program that is not here is refused
// (false with one line) rather than replayed in part.
bool ReadReplayTrip(const std::string& tripPath, TripDocument& into, std::string* whyNot);
// The trip read is the one the player's routines draw (after
// OpenReplayScreen, which starts the player's state afresh).
void UseReplayTrip(const TripDocument& loaded);

// How far the pass has come: `drawn` of the trip's `elements` track
// elements, and whether the pass has ended (the marker's ring is gone then).
struct ReplayWalk {
  bool panel = false;
  int32_t elements = 0;
  int32_t drawn = 0;
  bool ended = false;
};

// The start of the pass: the redraw (the player's, or the picture alone),
// the box under the marker and, with the panel, the pass's message.
ReplayWalk BeginReplay(bool panel);
// The same over the screen `under` (kScreenBytes palette indices) in place
// of the trip's picture.
ReplayWalk BeginReplayOver(const uint8_t* under, bool panel);
// Draws the next `count` elements, each as the player's walk draws it at
// speed 1; with the last element the pass ends.
void AdvanceReplay(ReplayWalk& walk, int32_t count);
