// What the web page replays, painted by the player's own routines and put
// into the page as data: the picture as the background program paints it
// (a paletted PNG, which holds the palette too), what the panel paints over
// it for every trip (the title line, borders and icons) and what the pass's
// message paints (as runs of pixels), the marker's first place and the
// 8 x 8 font; and for each trip of the replay its element count and file
// name for the status line, its details (runs of pixels), route and notes.
#pragma once

#include <string>

#include "trakrender/trip_sequence.h"

// After OpenReplayScreen: paints what the page starts from and returns the
// data as the text of a JSON object, with the panel on at the start or not;
// false with one line. The screen is left as the picture.
bool MakeWebPageData(bool panel, const TripSequence& sequence, std::string* json, std::string* whyNot);
