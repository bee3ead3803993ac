// Drawing one stored note: a short text of one or more lines on the picture.
#pragma once

#include <cstdint>
#include <string>

// Draws the text with its first line at (x, y), in the current text style.
// A carriage return (13) starts the next line, 1 pixel below the text height
// further down (9 pixels in the 8 x 8 font). Each character is drawn where
// the width of its line so far, itself included, puts it: one character
// further right than it stood while it was typed, as notes always were
// redrawn. Each character has a shadow in colour 0 one pixel right and down.
// An empty text draws nothing.
void DrawNote(int16_t x, int16_t y, uint8_t colour, const std::string& text);
