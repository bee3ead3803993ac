// The files a run makes for itself beside the user's: the screen file in a
// private folder, the trip writer's save temporaries in the trip's folder and
// the picture maker's temporaries beside its outputs.
// Their names hold the process id (PREFIX + pid + "-" + six random letters
// and digits), so what a killed run left behind can be told from the files
// of a run that is still going, and removed at the next start.
#pragma once

#include <string>

// The private folder for the run's own files: $XDG_RUNTIME_DIR/trak, else
// trak-UID in the system's temporary folder ($TMPDIR when it is an absolute
// path, else /tmp). Made with mode 0700 when missing. A folder is used only
// when it is a real folder (not a link) owned by this user; group and other
// access are taken away. False with a reason when neither can be used.
bool PrivateRunFolder(std::string* folder, std::string* whyNot);

// Creates folder/PREFIX<pid>-XXXXXX, new and mode 0600 (O_CLOEXEC), and
// registers it for removal when an ending signal arrives (signal_cleanup.h),
// with no moment between the two. Returns the descriptor, with the path and
// the removal slot, or -1 with errno set.
int CreateOwnFile(const std::string& folder, const std::string& prefix, std::string* path, int* slot);

// The same for a folder: folder/PREFIX<pid>-XXXXXX, new and mode 0700,
// registered so that an ending signal removes it with the files in it.
// Returns false with errno set.
bool CreateOwnFolder(const std::string& folder, const std::string& prefix, std::string* path, int* slot);

// Gives the file at path a second name of our own, folder/PREFIX<pid>-XXXXXX
// (a hard link; a symbolic link at path is linked, not followed), registered
// for removal on an ending signal as CreateOwnFile's files are: what is then
// renamed over path leaves the old file under that name, to be put back.
// Returns false with errno set (ENOENT when nothing is at path).
bool LinkOwnFile(const std::string& path, const std::string& folder, const std::string& prefix, std::string* secondName,
                 int* slot);

// Removes the folder's leftovers of PREFIX: files named as CreateOwnFile
// names them, that are regular files (not links) owned by this user, and
// whose process is no longer alive. Nothing else is touched.
void RemoveDeadLeftovers(const std::string& folder, const std::string& prefix);
// The same for folders named as CreateOwnFolder names them: the regular
// files of this user in them, then the folder, which stays when anything
// else is left in it.
void RemoveDeadLeftoverFolders(const std::string& folder, const std::string& prefix);
