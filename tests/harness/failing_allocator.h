// For test programs of their own only: links an operator new that fails on
// request, so a test can run code out of memory at a known point.
#pragma once

#include <cstddef>

// While not 0, every allocation through operator new of more than this many
// bytes throws std::bad_alloc.
extern std::size_t failAllocationsAbove;
