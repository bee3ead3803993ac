// The background program file NAME.EXE: a POSIX shell script of exactly one
// 4096-byte block, followed by the 786,432 bytes of the screen picture.
//
//   # \xff TRAK background picture program, made by trakpic. Run: NAME.EXE /N
//   [ -n "$TRAK_SCREEN" ] || { echo "NAME.EXE: TRAK_SCREEN is not set" >&2; exit 2; }
//   exec dd if="$0" of="$TRAK_SCREEN" bs=4096 skip=1 count=192 conv=notrunc,nocreat status=none
//   exit 1
//   #################...  (a comment padding the block to 4096 bytes, ending in a newline)
//   <786,432 bytes: palette indices, row by row from the top left>
//
// The first line is a comment whose third byte is 255, the mark the programs
// look for. There is no "#!" line: the file is not a binary the kernel knows,
// so the shell that was asked to run it (dash, bash, any POSIX sh) reads it as
// a script. The shell parses and runs it a line at a time and "exec" replaces
// it with dd before it reaches the picture, so the binary part is never
// parsed. dd copies the blocks after the first onto the screen file in place
// (conv=notrunc: the file keeps its size and stays mapped by the program that
// made it) and never makes one (nocreat: a TRAK_SCREEN that names no file is
// an error, not a new 790 KB file somewhere); status=none keeps it quiet on
// success but lets its error line through. The argument /N is ignored. The
// exit status is dd's: 0 once the picture is painted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/georeference/georeference.h"  // kScriptBlockBytes
#include "trakpic/picture.h"

// The script block (the file's first kScriptBlockBytes) for a program
// called name (used in its messages). extraComments: further comment lines
// ("# ...\n" each, such as the georeference line) placed right after the
// first line. The screen picture follows it in the file.
std::vector<uint8_t> BackgroundProgramScript(const std::string& name, const std::string& extraComments = "");
// The whole file: the script block and the screen picture.
std::vector<uint8_t> MakeBackgroundProgram(const ScreenPicture& screen, const std::string& name,
                                           const std::string& extraComments = "");
