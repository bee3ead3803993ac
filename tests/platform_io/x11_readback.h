// Reading a window's pixels back from the X server itself: what the display
// really shows, not what the program holds. Kept apart because the X headers
// define names (None, Status) that clash with ordinary code.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

// True when this build can read the display back (the X11 library was found).
bool X11ReadbackBuilt();
// The window's top-left width x height pixels as 0xAARRGGBB; false when the
// window is not on an X server or the read fails.
bool ReadX11WindowPixels(SDL_Window* window, int width, int height, std::vector<uint32_t>* argb);
// The window's size as the X server has it; false when it is not on one.
// Without a window manager a full-screen window keeps its size there while
// SDL reports the display's.
bool X11WindowSize(SDL_Window* window, int* width, int* height);
