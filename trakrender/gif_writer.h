// Writing the animation with giflib: the program palette as the one colour
// table (the screen already is palette indices, so nothing is quantised),
// repeated without end, and each frame only as the rectangle that changed
// since the one before, its unchanged pixels transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"  // kPaletteBytes
#include "trakrender/frame.h"

struct GifFileType;

struct GifOutput {
  GifFileType* gif = nullptr;
  int fd = -1;
  std::vector<uint8_t> pending;  // bytes not yet written to fd
  int writeError = 0;            // errno of a failed write
  std::vector<uint8_t> row;
};

// Starts the file on fd (which stays the caller's): the screen size, the
// palette (256 entries of red, green, blue, 8 bits each) and the loop.
bool StartGif(int fd, int width, int height, const uint8_t rgb8[kPaletteBytes], GifOutput& out, std::string* whyNot);

// Adds a frame shown for delayCentiseconds: the first (shown null) whole, a
// later one as `rect` of `frame`, where a pixel equal to the one `shown`
// holds is transparent. An empty rect (nothing changed) is stored as one
// transparent pixel, since a frame needs at least one.
bool AddGifFrame(GifOutput& out, const Picture& frame, const Picture* shown, const Rect& rect, int delayCentiseconds,
                 std::string* whyNot);

// Ends the file and writes what is left; the fd stays open.
bool FinishGif(GifOutput& out, std::string* whyNot);
// Lets go of an unfinished file.
void AbandonGif(GifOutput& out);
