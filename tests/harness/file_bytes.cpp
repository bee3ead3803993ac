/*
 * Helpers that read a whole file, list a folder and set a file's date; each call stands alone and
 * keeps no state.
 */
#include "tests/harness/file_bytes.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // directory_iterator gives names in no fixed order, so the sort lets tests compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

void SetLocalModificationTime(const std::filesystem::path& path, int year, int month, int day, int hour, int minute,
                              int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value has mktime work out whether daylight saving time holds on that date.
  local.tm_isdst = -1;
  const auto since = std::chrono::sys_seconds(std::chrono::seconds(std::mktime(&local)));
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(since));
}
