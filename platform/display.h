// The window that shows the screen, or none in headless mode (TRAK_HEADLESS=1,
// used by tests and by renders without a display). Only the platform layer
// knows SDL; the programs see these plain calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_exit.h"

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

// What closing the window means to the program, one of two things. Keys: the
// codes it stands for go into the key buffer (the editor: F10, so unsaved
// work is offered for saving).
void SetWindowCloseKeys(const std::string& codes);
// Or an end: closing ends the program at once through the one exit path
// (EndProgram) with this code and these lines, wherever it waits (the player,
// which has nothing to save). Setting close keys again takes its place.
void SetWindowCloseExit(const ProgramExit& ending);
// The window was closed (or the headless script said so): its keys go into
// the key buffer, or the program ends as set.
void WindowClosed();

// After a child process has ended: the key events that came meanwhile are
// flushed and the key buffer emptied, so keys typed while it ran are dropped.
void DiscardPendingKeys();

// Takes what input has come (window events, or the next headless script line)
// into the keyboard and the mouse driver. Called by the pacing code (poll.h).
void PumpInput();

// The VGA DAC took 6 bits a channel; shown, a level v becomes v << 2 | v >> 4,
// so 0 stays black and 63 is full white.
uint8_t ExpandDacLevel(uint8_t level6);
void ExpandPalette(const uint8_t rgb6[768], uint8_t rgb8[768]);

// What the window shows now, whole and scaled as it is (0xAARRGGBB, row by
// row); false without a window.
bool ReadWindowPixels(std::vector<uint32_t>* argb, int* width, int* height);
