// Placing a note: the W command. The user types the note at the cursor in
// the current colour; it is stored with the track's length as its anchor, so
// every redraw and replay shows it right after the segment drawn last.
#pragma once

// The message shown when the trip already holds all the notes it can.
extern const char kNotesFullMessage[];

// Reads the note's text at the cursor and stores it (cut to 50 characters)
// when it has at least 2; a line break counts as one. A trip that holds 50
// notes refuses a new one with kNotesFullMessage before anything is typed.
void PlaceNote();
