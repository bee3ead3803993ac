// Where the run's input comes from, as the run mode says (run_mode.h): the
// window's events, or headless the input script on the virtual clock.
// Opening it opens the window, or loads the script and starts the clock.
#pragma once

#include <string>

// Opens the window titled as given (or the headless input). On failure
// returns false with one line that names the cause and how to get a display.
bool OpenDisplay(const std::string& title, std::string* whyNot);
void CloseDisplay();
bool DisplayIsOpen();

// Takes what input has come (window events, or the next headless script line)
// into the keyboard and the mouse driver. Called by the pacing code (poll.h).
void PumpInput();
