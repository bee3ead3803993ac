// Before anything is drawn: does the folder hold what the replay needs? The
// trip, whole; the picture program it names; the player's palette; with the
// panel, the player's icons. Trip files are outside input, so a damaged one
// is refused here rather than replayed in part.
#pragma once

#include <string>

// The player's files the replay reads from the current directory.
constexpr const char* kPlayerPalette = "TRAKPL.PAL";
constexpr const char* kPlayerIconA = "TRAKPL_A.DAT";
constexpr const char* kPlayerIconB = "TRAKPL_B.DAT";

// False with one line naming what is missing or damaged.
bool CheckReplayInputs(const std::string& tripPath, bool panel, std::string* whyNot);
