// Writing the tool's outputs crash-safely: each gets a hidden temporary file
// beside its destination (".NAME.EXE.XXXXXX", which no "*.EXE" search
// matches) before the long work starts, so a folder that cannot be written is
// found at once; when the picture is made the temporary is filled, flushed to
// disk and only then renamed over the destination, so a reader sees either
// the old file or the complete new one. The temporaries of a run that fails,
// is interrupted by a signal or hits the file-size limit are removed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct PendingFile {
  std::string destination;
  std::string temporary;
  int fd = -1;  // open until filled
  mode_t mode = 0;
  int removalSlot = -1;  // signal_cleanup.h's, while the temporary is ours
};

// The modes new files get: the program 0777 and the other files 0666, less
// the umask, as any file a program creates.
struct OutputModes {
  mode_t program = 0;
  mode_t data = 0;
};
OutputModes ModesFromUmask();

// Makes the temporary for destination. On failure nothing is left behind and
// whyNot says why.
bool OpenPendingFile(const std::string& destination, mode_t mode, PendingFile* pending, std::string* whyNot);
// Writes bytes to the temporary, gives it its mode, flushes and closes it. On
// failure the temporary is removed.
bool FillPendingFile(PendingFile* pending, const std::vector<uint8_t>& bytes, std::string* whyNot);
// Renames the (filled) temporaries over their destinations. On failure the
// ones not yet renamed are removed.
bool CommitFiles(std::vector<PendingFile>* pending, std::string* whyNot);
// Removes the temporaries.
void DiscardFiles(std::vector<PendingFile>* pending);

// Installed once by the tool's main: every catchable signal that would end
// the run removes the temporaries first and then ends it as it would have;
// a file-size limit (SIGXFSZ) makes the write fail instead, which is reported
// as an error like any other.
void RemoveTemporariesOnSignals();
