// File helpers both programs use: does a file exist, a name without its
// extension, a file's size in bytes and as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when an entry of exactly this name exists (a bare name is looked up in
// the current directory, no search path) and is not a folder. Read-only and
// hidden files exist.
bool FileExists(const std::string& name);

// The characters before the first '.': "mapa.trp" -> "mapa", "a.b.c" -> "a",
// ".TRP" -> "", a name without a dot stays whole.
std::string StripExtension(const std::string& name);

// A file's size for the lists and messages: below 1,000,000 bytes in KB of
// 1024 bytes, from there in MB of 1,000,000 bytes, with two decimals, e.g.
// "0.36 KB", "976.56 KB", "1.00 MB"; -1 gives "-0.00 KB".
std::string SizeText(int32_t size);

// The size of the first entry a directory search finds for the name (every
// kind but folders), or -1 when there is none. Sizes beyond the 32-bit range
// read as its largest value.
int32_t FileSizeOf(const std::string& name);

// Up to maxBytes bytes from the start of a regular file; fewer when the file
// is shorter, none when it cannot be opened or is not a regular file. Never
// blocks on a FIFO or a device.
std::string ReadFileStart(const std::string& name, std::size_t maxBytes);
// The same, with why it could not be read ("not a file", or the system's
// reason) in whyNot; whyNot is left empty when the file was read.
std::string ReadFileStart(const std::string& name, std::size_t maxBytes, std::string* whyNot);

// Whether the name is a plain file name of the current directory: not empty,
// ".", "..", and without '/' or a NUL byte.
bool IsPlainFileName(const std::string& name);

// Whether the name is a background program here: a plain file name of a
// regular file in the current directory (links followed) whose third byte is
// 255. The trip reader takes any other name for a missing program, and
// RunProgram runs only these.
bool IsBackgroundProgram(const std::string& name);
