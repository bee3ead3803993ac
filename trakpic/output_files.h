// Writing the tool's outputs crash-safely and all together. Each gets a
// temporary file of its own beside its destination (".trakpic-" + the
// process id + six random characters: a short name, so that a destination
// of the longest name a folder takes has one too, and hidden, so no "*.EXE"
// search matches it), made before the long work starts, so a folder that
// cannot be written is found at once; what killed runs left in that folder is
// removed first. When the picture is made the temporaries are filled, flushed
// to disk and renamed over their destinations one after the other, with every
// catchable signal held: should a rename fail, the ones done are put back, so
// every output is as it was or every one is new. The program is renamed last,
// so that even after SIGKILL a new program means new files beside it. The
// temporaries of a run that fails, is ended by a signal or hits the
// file-size limit are removed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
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
// Writes the parts one after the other to the temporary, gives it its mode,
// flushes and closes it. On failure the temporary is removed.
bool FillPendingFile(PendingFile* pending, std::initializer_list<const std::vector<uint8_t>*> parts,
                     std::string* whyNot);
// Renames the (filled) temporaries over their destinations in list order
// (the program last), or none of them: on failure the destinations renamed
// over get their old files back (or are removed, when they were not there),
// the temporaries are removed and whyNot says which file failed and why.
bool CommitFiles(std::vector<PendingFile>* pending, std::string* whyNot);
// Removes the temporaries.
void DiscardFiles(std::vector<PendingFile>* pending);

// Installed once by the tool's main: every catchable signal that would end
// the run removes the temporaries first and then ends it as it would have;
// a file-size limit (SIGXFSZ) makes the write fail instead, which is reported
// as an error like any other.
void RemoveTemporariesOnSignals();
