// OUTPUT.html: one self-contained web page that replays the trips on a canvas
// as the player does, with the player's keys, buttons and a seek bar. It
// holds everything it shows (web_page_data.h) and its script
// (web_page_script.js), and its Content-Security-Policy lets it make no
// request of any kind. OUTPUT.html#element=N opens it held at the frame
// after N elements, the same picture as trakrender's frame for N.
#pragma once

#include <string>

#include "trakrender/output_target.h"
#include "trakrender/render_options.h"
#include "trakrender/trip_sequence.h"

// After OpenReplayScreen: writes the page that replays the trips one after
// another into the target; false with one line.
bool WriteWebPage(const RenderRequest& request, const TripSequence& sequence, const OutputTarget& target,
                  std::string* summary, std::string* whyNot);
