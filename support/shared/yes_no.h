// The yes-or-no question both programs ask on the message bar (save over a
// file, start anew, quit).
#pragma once

// The answers the questions offer, at the end of their texts.
inline constexpr char kYesNoChoices[] = "ANO-[A,Y,ENTER]      Nie-[N,ESC]";

// Waits for an answer and returns it: Enter, "A" or "Y" say yes, Esc or "N"
// say no (letters in either case). Every other code is ignored and the wait
// goes on. An extended key's two codes (0, then its scan code) are tested one
// by one like characters, so a key whose scan code is one of these letters
// answers as that letter: F7 (scan code 65, "A") says yes. That is how the
// programs always behaved, and is kept.
bool AskYesNo();
