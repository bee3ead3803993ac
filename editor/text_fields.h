// The editor's two modal text editors. Each draws straight onto the screen
// over whatever lies there, in the standing 8 x 8 text style, runs its own
// polling loop until it ends, and leaves its drawing on the screen: the
// callers redraw what they need. The cursors blink by counting passes of the
// loop; the platform's pacing (platform/poll.h) makes a pass cost a slice of
// time, so the blinking is visible.
#pragma once

#include <cstdint>
#include <string>

// What EditLine returns for Escape. A user who types exactly these three
// letters and presses Enter gets the same text: every caller takes it as a
// cancel.
constexpr const char* kEditLineCancel = "ESC";

// A one-line field with its top-left corner at (x, y) in the colour, holding
// the initial text with the cursor after its end. Returns the edited text
// (at most 255 characters) on Enter, or kEditLineCancel on Escape.
// Left and Right move the cursor, Home and Up go to the start, End and Down
// to the end, Delete removes the character at the cursor, Backspace the one
// before it, Tab jumps 6 characters right (or to the end near it), Ctrl+Y
// empties the text. A text that grows past the right edge moves the field
// to x 10, 20 pixels lower, for the rest of the call.
std::string EditLine(int16_t x, int16_t y, uint8_t colour, const std::string& initial);

// A multi-line entry that starts empty, writing the first character with its
// top-left corner at (x, y) in the colour, under a blinking block cursor.
// Enter starts the next line (9 pixels lower) and stays in the text as a
// carriage return (13); a line that reaches the right edge wraps by itself
// with a carriage return the user did not type. Backspace removes the last
// character of the current line, never a line break. Returns everything
// typed (at most 255 characters, possibly none) when Escape is pressed.
std::string EditNoteText(int16_t x, int16_t y, uint8_t colour);
