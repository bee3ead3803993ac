// An animated GIF read back with giflib as a viewer shows it: each frame
// painted over what the frames before it left (the frames keep their place:
// no disposal), its transparent pixels showing what was there.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/png_shot.h"

struct GifFrame {
  int left = 0;  // the rectangle the frame stores
  int top = 0;
  int width = 0;
  int height = 0;
  int delayCentiseconds = 0;
  int disposal = 0;
  int transparent = -1;
  ScreenShot picture;  // the whole picture a viewer shows with this frame
};

struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> palette;  // the global colour table, 8 bits a channel
  bool loopsForever = false;     // the NETSCAPE2.0 block with a count of 0
  bool localPalettes = false;    // a frame brought a colour table of its own
  std::vector<GifFrame> frames;
};

// withPictures false leaves each frame's picture empty (a long animation's
// pictures would fill the memory).
bool DecodeGif(const std::string& path, DecodedGif* gif, std::string* why, bool withPictures = true);
