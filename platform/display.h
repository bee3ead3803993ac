// The SDL window that shows the screen, and its keyboard and mouse events.
// Only the platform layer knows SDL; the programs see these plain calls. The
// run opens it through input_source.h, unless it runs headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opens the window titled as given. On failure returns false with one line
// that names the cause and how to get a display.
bool OpenWindow(const std::string& title, std::string* whyNot);
// Closes the window; nothing happens when none is open.
void CloseWindow();
bool WindowIsOpen();

// Shows the screen in the window now (the 6-bit palette expanded when it
// changed; only the pixels that changed are converted and sent), and clears
// the screen's change mark, with a window or without.
void ShowScreen();

// The editor's mouse is captured by the window (relative motion, as emulators
// do); F12 releases and captures it again. The player never captures.
void CaptureMouse(bool on);

// After a child process has ended: the key events that came while it ran are
// flushed, so those keys are dropped. The key buffer keeps what was typed
// before the child started.
void DropKeysTypedWhileAChildRan();

// Takes the window's events into the keyboard and the mouse driver; nothing
// happens when no window is open.
void PumpWindowEvents();

// What the window shows now, whole and scaled as it is (0xAARRGGBB, row by
// row); false without a window.
bool ReadWindowPixels(std::vector<uint32_t>* argb, int* width, int* height);
// How frames reach the window ("window surface", "gpu renderer (...)").
std::string WindowPresentPath();
