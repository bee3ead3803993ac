// Choosing the background picture of a new trip: the picture programs of
// the current directory listed over the start screen.
#pragma once

#include <string>

// The fatal text of giving up on the start screen or in the picture list.
extern const char kUserGaveUp[];

// Lists the background programs ("*.EXE" files whose third byte is 255; 30
// rows, scrolling when there are more) and returns the name of the one
// chosen with Enter. No picture
// program, or Esc, ends the program with a fatal error. Programs whose names
// are longer than the 12 characters a trip file can store are not listed:
// a trip could not name them again.
std::string PictureChooser();
