// The player from its title screen on: title screen, choice and loading of
// a trip, its playback, and back to the title screen, until no trip is
// chosen.
#pragma once

// Never returns: the program ends through LeavePlayer (or a fatal stop).
[[noreturn]] void TitleScreenCycle();

// Closes the graphics and ends the program with exit code 0 after its
// closing lines: an empty line, the title and two empty lines.
[[noreturn]] void LeavePlayer();
