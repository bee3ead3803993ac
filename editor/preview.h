// Preview (Z): the trip replayed over a fresh picture as the player will
// show it, until a key is pressed.
#pragma once

// Refuses an empty track with a message. Otherwise paints the picture again
// and draws the track element by element in the order it was made, each
// note right after the element it is anchored to, with the progress on the
// message bar, and starts over after the last element; a key ends the pass
// after its current element. Then the screen is redrawn and the cursor
// stands where it stood before. The trip is not changed.
void Preview();
