// What the web page replays, painted by the player's own routines and put
// into the page as data: the picture as the background program paints it
// (a paletted PNG, which holds the palette too), what the player's redraw
// with its panel adds to it and what the pass's message paints (as runs of
// pixels), the marker's first place, the route, the notes, the trip's
// element count and file name for the status line, and the 8 x 8 font.
#pragma once

#include <string>

// After OpenReplayScreen and UseReplayTrip: paints the screens the page
// starts from (the screen is left as the panel's redraw leaves it) and
// returns the data as the text of a JSON object, with the panel on at the
// start or not; false with one line.
bool MakeWebPageData(bool panel, std::string* json, std::string* whyNot);
