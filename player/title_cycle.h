// The player from its title screen on: title screen, choice and loading of
// a trip, its playback, and back to the title screen, until no trip is
// chosen.
#pragma once

#include "platform/program_end.h"

// Never returns: the program ends through LeavePlayer (or a fatal stop).
[[noreturn]] void TitleScreenCycle();

// The player's end: exit code 0 after its closing lines, an empty line, the
// title and two empty lines. Closing the window makes the same end.
ProgramExit PlayerLeaving();

// Closes the graphics and ends the program as PlayerLeaving says.
[[noreturn]] void LeavePlayer();
