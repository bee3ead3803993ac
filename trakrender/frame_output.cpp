#include "trakrender/frame_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/screen_png.h"
#include "platform/signal_cleanup.h"

namespace {

bool CannotWrite(const FrameOutput& output, std::string* whyNot) {
  *whyNot = "cannot write " + output.target->destination + ": " + *whyNot;
  return false;
}

bool PutGifFrame(FrameOutput& output, const Picture& frame, int index, std::string* whyNot) {
  const bool first = index == 0;
  const Rect rect = first ? Rect{0, 0, frame.width, frame.height} : ChangedRect(output.shown, frame);
  if (first && !StartGif(output.target->fd, frame.width, frame.height, output.rgb8, output.gif, whyNot))
    return CannotWrite(output, whyNot);
  if (!AddGifFrame(output.gif, frame, first ? nullptr : &output.shown, rect, FrameCentiseconds(output.plan, index),
                   whyNot))
    return CannotWrite(output, whyNot);
  if (first) {
    output.shown = frame;
  } else {
    CopyRect(frame, rect, output.shown);
  }
  return true;
}

// The waiting frames compressed side by side, one thread a core.
std::vector<std::vector<uint8_t>> CompressAll(const std::vector<Picture>& pictures, const uint8_t rgb8[kPaletteBytes]) {
  std::vector<std::vector<uint8_t>> files(pictures.size());
  std::atomic<std::size_t> next{0};
  // A frame that cannot be compressed (memory ran out) stays empty and is
  // reported as not written; no exception leaves a thread.
  auto work = [&]() noexcept {
    for (std::size_t i = next++; i < pictures.size(); i = next++) {
      const Picture& picture = pictures[i];
      try {
        if (!EncodePalettedPng(picture.pixels.data(), picture.width, picture.height, rgb8, &files[i]))
          files[i].clear();
      } catch (const std::bad_alloc&) {
        files[i].clear();
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), pictures.size());
  std::vector<std::thread> helpers;
  {
    // The helpers start with the ending signals blocked, so one comes to the
    // main thread, which then writes no further file while the handler
    // removes the folder.
    EndingSignalsHeld held;
    // Where no further thread can be started (a process limit), the work is
    // shared among those that could, the main thread at least.
    try {
      for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return files;
}

// Compresses and writes the waiting frames; the plan's last one as often as
// the hold asks.
bool WriteWaiting(FrameOutput& output, std::string* whyNot) {
  const std::vector<std::vector<uint8_t>> files = CompressAll(output.waiting, output.rgb8);
  for (const std::vector<uint8_t>& file : files) {
    const int index = output.written;
    if (file.empty()) {
      *whyNot = "cannot compress frame " + std::to_string(index + 1);
      return CannotWrite(output, whyNot);
    }
    const int copies = index == output.plan.frames - 1 ? 1 + HoldFrames(output.plan) : 1;
    for (int copy = 0; copy < copies; ++copy)
      if (!WriteFileInFolder(*output.target, FrameFileName(index + 1 + copy), file, whyNot)) return false;
    ++output.written;
  }
  output.waiting.clear();
  return true;
}

// Frames held for compressing at once: a few for each core, a few dozen
// megabytes at the most.
std::size_t BatchFrames() { return 4 * std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

std::string FrameFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", number);
  return name;
}

FrameOutput StartFrameOutput(OutputKind kind, const OutputTarget& target, const FramePlan& plan,
                             const uint8_t rgb8[kPaletteBytes]) {
  FrameOutput output;
  output.kind = kind;
  output.target = &target;
  output.plan = plan;
  std::memcpy(output.rgb8, rgb8, sizeof output.rgb8);
  return output;
}

bool PutFrame(FrameOutput& output, const Picture& frame, int index, std::string* whyNot) {
  if (output.kind == OutputKind::Gif) return PutGifFrame(output, frame, index, whyNot);
  output.waiting.push_back(frame);
  return output.waiting.size() < BatchFrames() || WriteWaiting(output, whyNot);
}

bool FinishFrames(FrameOutput& output, std::string* whyNot) {
  if (output.kind == OutputKind::Gif) return FinishGif(output.gif, whyNot) || CannotWrite(output, whyNot);
  return WriteWaiting(output, whyNot);
}

void AbandonFrames(FrameOutput& output) {
  AbandonGif(output.gif);
  output.waiting.clear();
}
