// The window that shows the screen, or none in headless mode (TRAK_HEADLESS=1,
// used by tests and by renders without a display). Only the platform layer
// knows SDL; the programs see these plain calls.
#pragma once

#include <string>

constexpr const char* kHeadlessVariable = "TRAK_HEADLESS";

bool HeadlessMode();

// Opens the window (or the headless input source) titled as given. On failure
// returns false with one line that names the cause and how to get a display.
bool OpenDisplay(const std::string& title, std::string* whyNot);
void CloseDisplay();
bool DisplayIsOpen();

// Shows the screen in the window now: expands the 6-bit palette to 8 bits
// (only when it changed), converts the indexed pixels and presents them.
void ShowScreen();

// The editor's mouse is captured by the window (relative motion, as emulators
// do); F12 releases and captures it again. The player never captures.
void CaptureMouse(bool on);

// What closing the window means to the program: the key codes it stands for
// (the editor: F10, so unsaved work is offered for saving; the player: Ctrl-F10).
void SetWindowCloseKeys(const std::string& codes);
