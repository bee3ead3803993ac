// The outputs trakpic refuses to write, before any work is done, so that a
// refused run leaves every file as it was: an output that is the picture or
// the palette being read (under any spelling of its path: a "./" prefix, a
// hard link, a symbolic link), two outputs that are one file, and an existing
// output that is not a regular file (a folder, a FIFO, a device), which the
// rename at the end would replace.
#pragma once

#include <string>

// rawPath and previewPath are empty when not asked for. On refusal returns
// false with a one-line reason.
bool CheckOutputs(const std::string& picturePath, const std::string& palettePath, const std::string& programPath,
                  const std::string& rawPath, const std::string& previewPath, std::string* whyNot);
