// DOS directory searches and file attributes on Linux, in the form the
// programs knew from DOS: a search by pattern and attribute mask over a
// folder (the current one unless the pattern names another), each entry with
// its name, size, attributes and modification time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// DOS attribute bits, as the directory search took and reported them.
constexpr uint8_t kAttrReadOnly = 0x01;    // no write permission for the owner
constexpr uint8_t kAttrHidden = 0x02;      // a dot file
constexpr uint8_t kAttrSystem = 0x04;      // never set on Linux
constexpr uint8_t kAttrVolumeLabel = 0x08; // never set on Linux
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;     // set on every file that is not a folder
constexpr uint8_t kAttrAll = 0x3F;

struct DirectoryEntry {
  std::string name;      // exactly as on disk, also when longer than 8.3
  int64_t size = 0;      // bytes
  uint8_t attributes = 0;
  int year = 0;          // modification time, local time
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The entries of the folder that match the pattern, sorted by name byte by
// byte ("B.TRP" before "a.trp", as `ls` orders them in the C locale). The
// pattern's last component is matched case-insensitively with the DOS
// wildcards * and ? ("*.TRP", "*.EXE", "MAPA.EXE"); a part before the last
// '/' names the folder to search. As in DOS, ordinary files (plain or
// read-only) always match, while hidden, system and directory entries match
// only when their bits are in `attributes`; the volume label has no Linux
// counterpart, so it is never found. "." and ".." are not listed, and neither
// is anything that is not a regular file or a folder (devices, FIFOs,
// sockets, broken links), which no reader could use as a file.
std::vector<DirectoryEntry> FindFiles(const std::string& pattern, uint8_t attributes);

// Whether the name matches the DOS pattern: ASCII letters without regard to
// case, * for any run of characters, ? for one; "X.*" also matches "X", and
// "*.*" matches every name.
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

// The attributes of the entry with exactly this name (no search path, no
// wildcards, links followed); false when there is none.
bool GetFileAttributes(const std::string& name, uint8_t* attributes);
