// How frames reach the window: the cheapest of two ways. With a GPU, SDL's
// renderer (a streaming texture scaled by the GPU). Without one (a software
// GL driver such as llvmpipe, as under Xvfb or in a virtual machine), drawing
// the screen ourselves into the window's own surface and sending only the
// window pixels that changed: a GL driver without a GPU spends 10-20 ms of
// CPU on every frame, the window surface a fraction of a millisecond for the
// changes the programs make. A child process tells which (gpu_probe.h), so
// that a program left without a GPU never holds a GL driver.
// TRAK_PRESENT=gpu or =software overrides the choice. Only the window code
// (display.cpp) uses this.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kPresentVariable = "TRAK_PRESENT";

// Makes the window (flags as SDL_CreateWindow takes them) with its way of
// presenting, shown and cleared to black; nullptr with the reason on failure.
SDL_Window* CreatePresentedWindow(const std::string& title, int width, int height, Uint32 flags,
                                  std::string* whyNot);
// Destroys the window and what presents to it.
void DestroyPresentedWindow();

// Shows the screen as it stands (only what changed since the last frame is
// converted and sent; a new palette sends it all).
void PresentScreen();
// The window's content was lost (exposed) or its size changed: the next
// frame sends it whole.
void RepaintWindow();

// What the window shows now, whole and scaled as it is (0xAARRGGBB, row by
// row); false without a window.
bool ReadPresentedPixels(std::vector<uint32_t>* argb, int* width, int* height);

// "gpu renderer (NAME)" or "window surface", for messages and benchmarks.
std::string PresentPathName();
