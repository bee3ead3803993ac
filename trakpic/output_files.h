// Writing the tool's outputs crash-safely: each is first written in full to a
// hidden temporary file beside its destination (".NAME.EXE.XXXXXX", which no
// "*.EXE" search matches), flushed to disk, and only then renamed over the
// destination, so a reader sees either the old file or the complete new one.
// Temporaries of a run that fails (or is interrupted) are removed.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct PendingFile {
  std::string destination;
  std::string temporary;
};

// Writes bytes to a temporary beside destination with the given mode. On
// failure nothing is left behind and whyNot says why.
bool PrepareFile(const std::string& destination, const std::vector<uint8_t>& bytes, mode_t mode,
                 PendingFile* pending, std::string* whyNot);
// Renames the temporaries over their destinations. On failure the ones not yet
// renamed are removed.
bool CommitFiles(std::vector<PendingFile>* pending, std::string* whyNot);
// Removes the temporaries.
void DiscardFiles(std::vector<PendingFile>* pending);

// Removes the temporaries still pending when SIGINT, SIGTERM or SIGHUP ends
// the run. Installed once by the tool's main.
void RemoveTemporariesOnSignals();
