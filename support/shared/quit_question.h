// The question before a program ends on the user's request.
#pragma once

// Asks on the message bar whether to end the program (AskYesNo). Yes shows
// "Bye - Bye" and returns true; no shows the encouragement to carry on and
// returns false.
bool ConfirmQuit();
