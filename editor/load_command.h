// Loading a trip file: the editor's L and F3, and L on the start screen.
#pragma once

// Lists the trip files; the chosen one replaces the trip in memory without
// a question and is shown over its own picture. Nothing changes when there
// is no trip file or the list is left with Esc (the list says so). A trip
// whose picture program is missing ends the program with a fatal error.
void LoadCommand();
