// Plain file work that every writer of the programs and their tools shares:
// the parts of a path, every byte of a buffer written, the mode a new file
// of the user gets, and the sync that makes a rename durable.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
// The name after the last '/' (the whole path when there is none).
std::string BaseName(const std::string& path);

// Writes all count bytes, again after an interrupted or partial write. False
// when a write fails (errno says why) or writes nothing.
bool WriteAll(int fd, const void* bytes, std::size_t count);

// The mode the user's umask leaves of full (0666 for a file, 0777 for a
// program or a folder), as any new file of the user gets.
mode_t NewFileMode(mode_t full);

// Syncs the folder, which makes a rename in it durable. A folder that cannot
// be opened, or whose file system cannot sync folders, counts as synced.
bool SyncFolder(const std::string& folder);
