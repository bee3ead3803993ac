// Before anything is drawn: does the folder hold what the replay needs? The
// trip, whole; the picture program it names; the player's palette; with the
// panel, the player's icons. Trip files are outside input, so a damaged one
// is refused here rather than replayed in part.
#pragma once

#include <string>

// False with one line naming what is missing or damaged.
bool CheckReplayInputs(const std::string& tripPath, bool panel, std::string* whyNot);
