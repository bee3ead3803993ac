// The opening screen: a new trip on a chosen picture, or a trip file loaded.
#pragma once

// Draws the titles and icons and asks for N (new trip: choose its picture)
// or L (load a trip file) until one of them has put a picture on the screen
// and redrawn it; Esc ends the program. Then writes the probe pixels that
// PictureCheck reads.
void StartScreen();
// Ends the program when the picture did not arrive: the probe row still
// black at (500, 100). Holding Alt lets a picture that is black there pass.
void PictureCheck();
