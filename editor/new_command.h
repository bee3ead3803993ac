// New (F4, N): the trip emptied after a question, on the same picture and
// under the same file name.
#pragma once

// Asks whether to empty the trip, naming the file and whether it was saved.
// Yes resets the trip (fileName, the picture and `saved` stay) and redraws
// the screen; no leaves everything as it was.
void NewCommand();
