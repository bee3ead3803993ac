// Save with a name (F2, S, and the quit request on unsaved work): the trip
// files listed, the name typed, and a question before a file is replaced.
#pragma once

#include <string>

// How a save dialog ended.
enum class SaveOutcome {
  Saved,      // the trip is on the disk under the typed name
  Cancelled,  // Esc (or a name that stands for it), or a file not replaced
  Failed,     // the file could not be written
};

// Lists the trip files above the prompt and lets the user edit the file
// name at (370, 20). The name becomes the typed text without its extension,
// plus ".TRP", in capitals. An existing file is replaced only when the user
// agrees. Saving sets fileName to the name, writes the trip, redraws the
// screen and reports the size; a cancel redraws the screen and shows the
// cancel message, with the trip, fileName and `saved` as they were. A file
// that could not be written leaves fileName and `saved` as they were too,
// and the message says the name was not saved.
SaveOutcome SaveDialog();

// Asks whether to replace the existing file name; true when the user agrees.
bool ConfirmOverwrite(const std::string& name);
