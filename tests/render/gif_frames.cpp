/*
 * Decodes a GIF with giflib and replays it on one canvas, painting each frame's stored rectangle
 * over what is there and, if wanted, copying the canvas into the frame. The same pass notes
 * timing, looping and colour tables. Results are added to what the caller's structure holds, so it
 * should come in empty.
 */
#include "tests/render/gif_frames.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// The marker is a pair of neighbouring blocks, the name and then 3 data bytes: a 1 and the repeat
// count, low byte first. Any count but 0 is passed over.
bool IsLoopBlock(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
        data.Bytes[1] == 0 && data.Bytes[2] == 0)
      return true;
  }
  return false;
}

}  // namespace

bool DecodeGif(const std::string& path, DecodedGif* gif, std::string* why, bool withPictures) {
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (file == nullptr) {
    *why = "cannot open " + path + ": " + GifErrorString(error);
    return false;
  }
  if (DGifSlurp(file) != GIF_OK) {
    *why = "cannot decode " + path + ": " + GifErrorString(file->Error);
    // Closing frees the file, so its error has to be read before this.
    DGifCloseFile(file, &error);
    return false;
  }
  gif->width = file->SWidth;
  gif->height = file->SHeight;
  if (file->SColorMap != nullptr) {
    for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
      const GifColorType& colour = file->SColorMap->Colors[i];
      gif->palette.insert(gif->palette.end(), {colour.Red, colour.Green, colour.Blue});
    }
  }
  ScreenShot canvas;
  canvas.width = gif->width;
  canvas.height = gif->height;
  canvas.indices.assign(static_cast<std::size_t>(gif->width) * gif->height, static_cast<uint8_t>(file->SBackGroundColor));
  canvas.palette = gif->palette;
  for (int n = 0; n < file->ImageCount; ++n) {
    const SavedImage& image = file->SavedImages[n];
    gif->loopsForever |= IsLoopBlock(image);
    gif->localPalettes |= image.ImageDesc.ColorMap != nullptr;
    GifFrame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    GraphicsControlBlock control{};
    // Lies outside the colour indices 0 to 255, so a frame without a control block has no
    // transparent pixels.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(file, n, &control);
    frame.delayCentiseconds = control.DelayTime;
    frame.disposal = control.DisposalMode;
    frame.transparent = control.TransparentColor;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int value = image.RasterBits[static_cast<std::size_t>(y) * frame.width + x];
        const int canvasX = frame.left + x, canvasY = frame.top + y;
        if (value == frame.transparent || canvasX >= canvas.width || canvasY >= canvas.height) continue;
        canvas.indices[static_cast<std::size_t>(canvasY) * canvas.width + canvasX] = static_cast<uint8_t>(value);
      }
    }
    // The canvas is painted even when no copies are kept, and the next frame builds on it whatever
    // disposal was recorded.
    if (withPictures) frame.picture = canvas;
    gif->frames.push_back(std::move(frame));
  }
  DGifCloseFile(file, &error);
  return true;
}
