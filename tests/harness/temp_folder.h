// A fresh folder for a test under the system's temporary folder (TMPDIR, as
// std::filesystem::temp_directory_path reads it), removed with everything in
// it when the record goes, read-only parts included. Set
// TRAK_KEEP_TEST_FOLDERS to keep the folders and look at them.
#pragma once

#include <filesystem>
#include <string>

struct TempFolder {
  std::filesystem::path path;
  // The folder's name starts with prefix; it is made for the owner only.
  explicit TempFolder(const std::string& prefix = "trak-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// Removes the tree at path, opening read-only folders and files first so
// that everything goes; nothing is run through a shell. Symbolic links are
// removed, never followed.
void RemoveTree(const std::filesystem::path& path);
