// Files as tests look at them: a file's bytes, the names in a folder, and a
// file dated as a user's clock would show it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every byte of the file; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// Sets the file's modification time to this local date and time.
void SetLocalModificationTime(const std::filesystem::path& path, int year, int month, int day, int hour, int minute,
                              int second);
