// Placing a note: the W command. The user types the note at the cursor in
// the current colour; it is stored with the track's length as its anchor, so
// every redraw and replay shows it right after the segment drawn last.
#pragma once

// Reads the note's text at the cursor and stores it (cut to 50 characters)
// when it has at least 2; a line break counts as one. A trip that holds 50
// notes refuses a new one with a message before anything is typed.
void PlaceNote();
