// Where an output is written before it is there: a file (or, for frames, a
// folder) of our own beside the destination, named ".trakrender-" + the
// process id + six random characters, registered so that an ending signal
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes it. Only when all is written is
// it synced and renamed to the destination; a run that fails removes it, so
// nothing partial is ever left under the destination's name. What a killed
// run left is removed by the next run that writes into that folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OutputTarget {
  std::string destination;  // as given; a folder's without its trailing '/'
  std::string temporary;
  bool folder = false;
  int fd = -1;              // the temporary file's, -1 for a folder
  int removalSlot = -1;
};

// A temporary file beside the destination, open for writing.
bool OpenOutputFile(const std::string& destination, OutputTarget* target, std::string* whyNot);
// A temporary folder beside the destination folder; a destination that is
// already there must be an empty folder, which the frames then replace.
bool OpenOutputFolder(const std::string& destination, OutputTarget* target, std::string* whyNot);

// Writes a file of the folder (a name without '/').
bool WriteFileInFolder(const OutputTarget& target, const std::string& name, const std::vector<uint8_t>& bytes,
                       std::string* whyNot);
// Writes bytes to the temporary file.
bool WriteOutputBytes(const OutputTarget& target, const std::vector<uint8_t>& bytes, std::string* whyNot);

// Syncs the temporary, gives it the mode a new file of the user gets, and
// renames it to the destination.
bool CommitOutput(OutputTarget* target, std::string* whyNot);
// Removes the temporary (and a folder's files). Safe to call twice.
void DiscardOutput(OutputTarget* target);
