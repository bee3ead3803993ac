// What happened in a folder while a test ran: the kernel's record of the
// names made and removed there (inotify), read after the fact, so a file
// that lived only during a program's run is still seen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct FolderEvent {
  bool created = false;  // true: the name was made; false: it was removed
  std::string name;
};

struct FolderWatch {
  int fd = -1;
  // Starts recording; false with the reason when the kernel refuses.
  bool Start(const std::filesystem::path& folder, std::string* why);
  // The events recorded since Start (or the last call), oldest first.
  std::vector<FolderEvent> Events();
  FolderWatch() = default;
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
};
