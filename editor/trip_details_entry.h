// Entering the trip's details: the K, P, T and D commands. Each reads its
// value through a text field over the details panel, says on the message bar
// what came of it, stores an accepted value, clears the saved mark when it
// stored one, and redraws the panel.
#pragma once

// The distance in kilometres, a whole number from 0 to 65535. A number the
// distance cannot hold (negative, or beyond 65535) is refused like any other
// bad entry; the stored distance stays.
void EnterDistance();
// The description, cut to its 20 characters.
void EnterDescription();
// The accompanying text, cut to its 200 characters.
void EnterTripText();
// The day, the month and the year, one after the other; each is asked again
// until it is valid or the user presses Escape, which skips only its own part.
// Each part is judged by its own range alone, by the whole number typed.
void EnterTripDate();
