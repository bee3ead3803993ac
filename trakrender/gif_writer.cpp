/*
 * Streams an animated GIF through giflib, whose output callback gathers bytes in `pending` and
 * passes them to the descriptor about a megabyte at a time. StartGif comes first, then AddGifFrame
 * for the frames in order, then FinishGif, or AbandonGif to drop the file. A write error stays in
 * `writeError`, makes later callbacks fail and takes precedence over giflib's own code in the
 * message. giflib holds the address of the GifOutput, so the object must not move while the file
 * is open.
 */
#include "trakrender/gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kWriteChunkBytes = 1 << 20;

bool WritePending(GifOutput& out) {
  // A write may take only part of the bytes, so the loop goes on from `done`; one interrupted by a
  // signal is tried again.
  std::size_t done = 0;
  while (done < out.pending.size()) {
    const ssize_t written = write(out.fd, out.pending.data() + done, out.pending.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      out.writeError = errno;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  out.pending.clear();
  return true;
}

// Called by giflib, which is C: no exception may leave it. Running out of
// memory fails the write through giflib's own error path instead.
int TakeBytes(GifFileType* gif, const GifByteType* bytes, int count) noexcept {
  GifOutput& out = *static_cast<GifOutput*>(gif->UserData);
  // A count other than the one asked for tells giflib that the write failed.
  if (out.writeError != 0) return 0;
  try {
    out.pending.insert(out.pending.end(), bytes, bytes + count);
  } catch (const std::bad_alloc&) {
    out.writeError = ENOMEM;
    return 0;
  }
  if (out.pending.size() >= kWriteChunkBytes && !WritePending(out)) return 0;
  return count;
}

std::string GifFailure(const GifOutput& out, int error) {
  if (out.writeError != 0) return std::strerror(out.writeError);
  const char* text = GifErrorString(error);
  return text != nullptr ? text : "GIF error " + std::to_string(error);
}

bool Failed(GifOutput& out, std::string* whyNot) {
  *whyNot = GifFailure(out, out.gif != nullptr ? out.gif->Error : 0);
  return false;
}

// The index for the pixels that stay as they are: one that no changed pixel
// takes; -1 when every index is taken.
int FreeIndex(const Picture& frame, const Picture& shown, const Rect& rect) {
  // Only the new values of changed pixels count: an index found solely in unchanged pixels can
  // still mean transparent, as those pixels are not stored under it.
  std::array<bool, 256> taken{};
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * frame.width + rect.left;
    const uint8_t* now = &frame.pixels[at];
    const uint8_t* before = &shown.pixels[at];
    for (int x = 0; x < rect.width; ++x)
      if (now[x] != before[x]) taken[now[x]] = true;
  }
  for (int i = 255; i >= 0; --i)
    if (!taken[i]) return i;
  // The same value as NO_TRANSPARENT_COLOR, so the frame is then stored opaque.
  return -1;
}

bool PutControl(GifOutput& out, int delayCentiseconds, int transparent) {
  GraphicsControlBlock control{};
  // Leaves the earlier picture in place, which the transparent pixels and the area outside the
  // rectangle rely on.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCentiseconds;
  control.TransparentColor = transparent;
  GifByteType bytes[4];
  const std::size_t length = EGifGCBToExtension(&control, bytes);
  return EGifPutExtension(out.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes) == GIF_OK;
}

// The application block that makes viewers play the animation again and again.
bool PutLoop(GifOutput& out) {
  static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(out.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(out.gif, sizeof kName, kName) == GIF_OK &&
         EGifPutExtensionBlock(out.gif, sizeof kForever, kForever) == GIF_OK &&
         EGifPutExtensionTrailer(out.gif) == GIF_OK;
}

}  // namespace

bool StartGif(int fd, int width, int height, const uint8_t rgb8[kPaletteBytes], GifOutput& out, std::string* whyNot) {
  out.fd = fd;
  int error = 0;
  out.gif = EGifOpen(&out, TakeBytes, &error);
  if (out.gif == nullptr) {
    *whyNot = GifFailure(out, error);
    return false;
  }
  // Delay, transparency and looping are GIF89a extensions; the version goes out with the screen
  // descriptor, so it is chosen before that.
  EGifSetGifVersion(out.gif, true);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {rgb8[3 * i], rgb8[3 * i + 1], rgb8[3 * i + 2]};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  if (map == nullptr) {
    *whyNot = "out of memory";
    return false;
  }
  const bool written = EGifPutScreenDesc(out.gif, width, height, 8, 0, map) == GIF_OK && PutLoop(out);
  // giflib took its own copy of the map for the screen descriptor, so this one is freed whether or
  // not the writing worked.
  GifFreeMapObject(map);
  return written || Failed(out, whyNot);
}

bool AddGifFrame(GifOutput& out, const Picture& frame, const Picture* shown, const Rect& rect, int delayCentiseconds,
                 std::string* whyNot) {
  Rect stored = shown == nullptr ? Rect{0, 0, frame.width, frame.height} : rect;
  // Nothing changed, so the pixel at 0, 0 is unchanged too: FreeIndex finds no index taken,
  // returns 255, and that one pixel is stored as 255.
  if (stored.Empty()) stored = Rect{0, 0, 1, 1};
  const int transparent = shown == nullptr ? NO_TRANSPARENT_COLOR : FreeIndex(frame, *shown, stored);
  // The control block applies to the image that follows it, so it has to go out before the image
  // descriptor.
  if (!PutControl(out, delayCentiseconds, transparent) ||
      EGifPutImageDesc(out.gif, stored.left, stored.top, stored.width, stored.height, false, nullptr) != GIF_OK)
    return Failed(out, whyNot);
  out.row.resize(static_cast<std::size_t>(stored.width));
  for (int y = stored.top; y < stored.top + stored.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * frame.width + stored.left;
    const uint8_t* now = &frame.pixels[at];
    if (transparent < 0) {
      std::memcpy(out.row.data(), now, out.row.size());
    } else {
      // With 255 as the free index, a row 7 7 9 over a shown 7 8 9 is stored as 255 7 255.
      const uint8_t* before = &shown->pixels[at];
      for (int x = 0; x < stored.width; ++x)
        out.row[x] = now[x] == before[x] ? static_cast<uint8_t>(transparent) : now[x];
    }
    if (EGifPutLine(out.gif, out.row.data(), stored.width) != GIF_OK) return Failed(out, whyNot);
  }
  return true;
}

bool FinishGif(GifOutput& out, std::string* whyNot) {
  int error = 0;
  const bool closed = EGifCloseFile(out.gif, &error) == GIF_OK;
  out.gif = nullptr;
  // Closing sends the trailer through TakeBytes, so what is pending can only be written out
  // completely after it.
  if (!closed || !WritePending(out)) {
    *whyNot = GifFailure(out, error);
    return false;
  }
  return true;
}

void AbandonGif(GifOutput& out) {
  // Nothing more reaches the file, which is thrown away.
  out.writeError = ECANCELED;
  // Closing still calls TakeBytes, which refuses the bytes because the error is set first.
  if (out.gif != nullptr) EGifCloseFile(out.gif, nullptr);
  out.gif = nullptr;
  out.pending.clear();
}
