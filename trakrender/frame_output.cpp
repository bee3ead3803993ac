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

bool IsVideo(OutputKind kind) { return kind == OutputKind::Mp4 || kind == OutputKind::WebM; }

// How often frame `index` is stored: the last one also for the hold.
int Copies(const FramePlan& plan, int index) { return index == plan.frames - 1 ? 1 + HoldFrames(plan) : 1; }

bool PutVideoFrame(FrameOutput& output, const Picture& frame, int index, std::string* whyNot) {
  const VideoFormat format = output.kind == OutputKind::Mp4 ? VideoFormat::Mp4 : VideoFormat::WebM;
  if (index == 0 && !StartVideo(output.target->temporary, format, frame.width, frame.height,
                                output.plan.framesPerSecond, output.video, whyNot))
    return CannotWrite(output, whyNot);
  return AddVideoFrame(output.video, frame, output.rgb8, Copies(output.plan, index), whyNot) ||
         CannotWrite(output, whyNot);
}

// The first `count` pictures compressed side by side into `files`, one
// thread a core.
void CompressAll(const std::vector<Picture>& pictures, std::size_t count, const uint8_t rgb8[kPaletteBytes],
                 std::vector<std::vector<uint8_t>>& files) {
  if (files.size() < count) files.resize(count);
  std::atomic<std::size_t> next{0};
  // A frame that cannot be compressed (memory ran out) stays empty and is
  // reported as not written; no exception leaves a thread.
  auto work = [&]() noexcept {
    for (std::size_t i = next++; i < count; i = next++) {
      const Picture& picture = pictures[i];
      try {
        if (!EncodePalettedPng(picture.pixels.data(), picture.width, picture.height, rgb8, &files[i]))
          files[i].clear();
      } catch (const std::bad_alloc&) {
        files[i].clear();
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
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
}

// The next frame's file; the plan's last one as often as the hold asks.
bool WriteFrameFile(FrameOutput& output, const std::vector<uint8_t>& file, std::string* whyNot) {
  const int index = output.written;
  for (int copy = 0; copy < Copies(output.plan, index); ++copy)
    if (!WriteFileInFolder(*output.target, FrameFileName(index + 1 + copy), file, whyNot)) return false;
  ++output.written;
  return true;
}

// Compresses and writes the waiting frames, each picture for the frames in
// a row that show it.
bool WriteWaiting(FrameOutput& output, std::string* whyNot) {
  const std::size_t count = output.waitingCount;
  if (count == 0) return true;
  CompressAll(output.waiting, count, output.rgb8, output.files);
  for (std::size_t i = 0; i < count; ++i) {
    const std::vector<uint8_t>& file = output.files[i];
    if (file.empty()) {
      *whyNot = "cannot compress frame " + std::to_string(output.written + 1);
      return CannotWrite(output, whyNot);
    }
    for (int run = 0; run < output.waitingRuns[i]; ++run)
      if (!WriteFrameFile(output, file, whyNot)) return false;
  }
  output.waitingCount = 0;
  return true;
}

// Whether the frame shows what the frame before it showed (the last waiting
// picture: a batch is written only when a new picture needs its place).
bool SameAsTheFrameBefore(const FrameOutput& output, const Picture& frame) {
  if (output.waitingCount == 0) return false;
  const Picture& before = output.waiting[output.waitingCount - 1];
  return before.width == frame.width && before.pixels == frame.pixels;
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
  if (IsVideo(output.kind)) return PutVideoFrame(output, frame, index, whyNot);
  if (SameAsTheFrameBefore(output, frame)) {
    ++output.waitingRuns[output.waitingCount - 1];
    return true;
  }
  if (output.waitingCount == BatchFrames() && !WriteWaiting(output, whyNot)) return false;
  // Into a picture of an earlier batch where there is one: its memory stays.
  if (output.waitingCount < output.waiting.size()) {
    output.waiting[output.waitingCount] = frame;
    output.waitingRuns[output.waitingCount] = 1;
  } else {
    output.waiting.push_back(frame);
    output.waitingRuns.push_back(1);
  }
  ++output.waitingCount;
  return true;
}

bool FinishFrames(FrameOutput& output, std::string* whyNot) {
  if (output.kind == OutputKind::Gif) return FinishGif(output.gif, whyNot) || CannotWrite(output, whyNot);
  if (IsVideo(output.kind)) return FinishVideo(output.video, whyNot) || CannotWrite(output, whyNot);
  return WriteWaiting(output, whyNot);
}

void AbandonFrames(FrameOutput& output) {
  AbandonGif(output.gif);
  AbandonVideo(output.video);
  output.waitingCount = 0;
}

int StoredFrames(const FrameOutput& output) {
  const bool held = output.kind == OutputKind::FrameFolder || IsVideo(output.kind);
  return output.plan.frames + (held ? HoldFrames(output.plan) : 0);
}
