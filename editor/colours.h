// The drawing colour: picked from the screen, shown in the colour box, kept
// in ten colour memories.
#pragma once

#include <cstdint>

// True when lo <= v <= hi.
bool InRange(int16_t lo, int16_t v, int16_t hi);
// The colour under the cursor becomes the drawing colour.
void PickColour();
// The drawing colour as a filled box with its number: at the bottom beside
// the palette column in the palette layout, else at the top right.
void ColourBox();
// Colour memories 1..10.
void StoreColour(int slot);
void RecallColour(int slot);
