#include "platform/dos_directory.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/file_writes.h"

namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Wildcard matching with backtracking to the last '*': linear in practice and
// never recursive, so no pattern can blow the stack.
bool MatchesGlob(const std::string& name, const std::string& pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string::npos, nameAtStar = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      nameAtStar = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      p = starAt + 1;
      n = ++nameAtStar;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

uint8_t AttributesOf(const std::string& name, const struct stat& info) {
  uint8_t attributes = S_ISDIR(info.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= kAttrHidden;
  return attributes;
}

// DOS's rule: the hidden, system and directory bits of an entry must all be
// asked for; read-only and archive never keep an entry out.
bool AttributesAllowed(uint8_t entryAttributes, uint8_t wanted) {
  constexpr uint8_t kSpecial = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (entryAttributes & kSpecial & ~wanted) == 0;
}

}  // namespace

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  if (MatchesGlob(name, pattern)) return true;
  // DOS: "NAME.*" also matches "NAME", which has no extension at all.
  if (EndsWith(pattern, ".*") && name.find('.') == std::string::npos)
    return MatchesGlob(name, pattern.substr(0, pattern.size() - 2));
  return false;
}

bool GetFileAttributes(const std::string& name, uint8_t* attributes) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) return false;
  *attributes = AttributesOf(BaseName(name), info);
  return true;
}

std::vector<DirectoryEntry> FindFiles(const std::string& pattern, uint8_t attributes) {
  std::vector<DirectoryEntry> entries;
  if (pattern.find('\0') != std::string::npos) return entries;
  std::size_t slash = pattern.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash == 0 ? 1 : slash);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string prefix = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);

  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return entries;
  while (dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchesDosPattern(name, namePattern)) continue;
    struct stat info {};
    if (stat((prefix + name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.size = info.st_size;
    entry.attributes = AttributesOf(name, info);
    if (!AttributesAllowed(entry.attributes, attributes)) continue;
    std::tm local {};
    time_t modified = info.st_mtime;
    localtime_r(&modified, &local);
    entry.year = local.tm_year + 1900;
    entry.month = local.tm_mon + 1;
    entry.day = local.tm_mday;
    entry.hour = local.tm_hour;
    entry.minute = local.tm_min;
    entry.second = local.tm_sec;
    entries.push_back(entry);
  }
  closedir(directory);
  // A Linux folder gives its names in no meaningful order; sorted by name
  // (byte by byte, as `ls` shows them in the C locale) every listing stays
  // the same from one run to the next.
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}
