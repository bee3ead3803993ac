// Whether SDL's renderer would draw on a GPU, asked in a short-lived child
// process: a GL driver, once loaded, stays in the process with its threads
// and tens of megabytes after its renderer is gone, so a program that ends up
// drawing the window surface itself must never load one. The child is the
// program's own executable, started with kGpuProbeVariable; it answers
// before main runs, by its exit code. Only present.cpp uses this.
#pragma once

#include <string>

constexpr const char* kGpuProbeVariable = "TRAK_GPU_PROBE";

// True when the renderer SDL would make for a window on this display runs
// on a GPU. A probe that cannot start, fails, crashes or takes longer than
// a few seconds answers false.
bool RendererWouldUseGpu();

// The name of the GL driver behind the current GL context, lowercase ("" for
// none).
std::string GlDriverName();
