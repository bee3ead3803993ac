#include "trakrender/render.h"

#include <cstdio>
#include <exception>

#include "platform/program_exit.h"
#include "platform/screen.h"
#include "platform/screen_png.h"
#include "trakrender/frame.h"
#include "trakrender/frame_plan.h"
#include "trakrender/gif_writer.h"
#include "trakrender/half_size.h"
#include "trakrender/input_check.h"
#include "trakrender/output_target.h"
#include "trakrender/progress.h"
#include "trakrender/replay.h"

namespace {

// The screen, as the output's frames show it: whole, or halved.
struct FrameMaker {
  int scale = 1;
  uint8_t rgb8[768] = {};
  Picture screen;
  Picture frame;
  HalfSizer half;
};

FrameMaker StartFrameMaker(int scale) {
  FrameMaker maker;
  maker.scale = scale;
  ExpandPalette(PaletteEntries(), maker.rgb8);
  if (scale == 2) maker.half = StartHalfSizer(maker.rgb8);
  return maker;
}

const Picture& TakeFrame(FrameMaker& maker) {
  Picture& whole = maker.scale == 2 ? maker.screen : maker.frame;
  whole.width = kScreenWidth;
  whole.height = kScreenHeight;
  whole.pixels.assign(ScreenPixels(), ScreenPixels() + kScreenBytes);
  if (maker.scale == 2) HalveScreen(maker.screen, maker.half, maker.frame);
  return maker.frame;
}

// Where the frames go: the animation file, or numbered pictures in a folder.
struct FrameOutput {
  OutputKind kind = OutputKind::Gif;
  const OutputTarget* target = nullptr;
  FramePlan plan;
  GifOutput gif;
  Picture shown;  // what a viewer of the animation shows before this frame
};

std::string FrameName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", number);
  return name;
}

bool CannotWriteGif(const FrameOutput& output, std::string* whyNot) {
  *whyNot = "cannot write " + output.target->destination + ": " + *whyNot;
  return false;
}

bool PutFrame(FrameOutput& output, const FrameMaker& maker, int index, std::string* whyNot) {
  const Picture& frame = maker.frame;
  if (output.kind == OutputKind::Gif) {
    const bool first = index == 0;
    const Rect rect = first ? Rect{0, 0, frame.width, frame.height} : ChangedRect(output.shown, frame);
    if (first && !StartGif(output.target->fd, frame.width, frame.height, maker.rgb8, output.gif, whyNot))
      return CannotWriteGif(output, whyNot);
    if (!AddGifFrame(output.gif, frame, first ? nullptr : &output.shown, rect, FrameCentiseconds(output.plan, index),
                     whyNot))
      return CannotWriteGif(output, whyNot);
    if (first) {
      output.shown = frame;
    } else {
      CopyRect(frame, rect, output.shown);
    }
    return true;
  }
  std::vector<uint8_t> png;
  if (!EncodePalettedPng(frame.pixels.data(), frame.width, frame.height, maker.rgb8, true, &png)) {
    *whyNot = "cannot encode frame " + std::to_string(index + 1);
    return false;
  }
  const bool last = index == output.plan.frames - 1;
  const int copies = last ? 1 + HoldFrames(output.plan) : 1;
  for (int copy = 0; copy < copies; ++copy)
    if (!WriteFileInFolder(*output.target, FrameName(index + 1 + copy), png, whyNot)) return false;
  return true;
}

bool FinishFrames(FrameOutput& output, std::string* whyNot) {
  if (output.kind != OutputKind::Gif) return true;
  return FinishGif(output.gif, whyNot) || CannotWriteGif(output, whyNot);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The replay and its output; false with one line.
bool Render(const RenderRequest& request, OutputTarget& target, std::string* summary, std::string* whyNot) {
  if (!OpenReplayScreen(request.panel, whyNot)) return false;
  LoadReplayTrip(request.tripPath);
  ReplayWalk walk = BeginReplay(request.panel);
  FrameMaker maker = StartFrameMaker(request.scale);
  RenderProgress progress = StartRenderProgress(BaseName(request.tripPath) + " -> " + request.outputPath);
  const std::string size = std::to_string(kScreenWidth / request.scale) + " x " +
                           std::to_string(kScreenHeight / request.scale);

  if (request.kind == OutputKind::Png) {
    AdvanceReplay(walk, walk.elements);
    TakeFrame(maker);
    std::vector<uint8_t> png;
    if (!EncodePalettedPng(maker.frame.pixels.data(), maker.frame.width, maker.frame.height, maker.rgb8, false, &png)) {
      *whyNot = "cannot encode " + request.outputPath;
      return false;
    }
    if (!WriteOutputBytes(target, png, whyNot)) return false;
    *summary = std::to_string(walk.elements) + " elements, " + size;
    return true;
  }

  FrameOutput output;
  output.kind = request.kind;
  output.target = &target;
  output.plan = PlanFrames(request, walk.elements);
  bool ok = true;
  for (int index = 0; ok && index < output.plan.frames; ++index) {
    if (index > 0) AdvanceReplay(walk, output.plan.elementsPerFrame);
    TakeFrame(maker);
    ok = PutFrame(output, maker, index, whyNot);
    ReportRenderProgress(progress, (index + 1.0) / output.plan.frames);
  }
  EndRenderProgress(progress);
  if (!ok || !FinishFrames(output, whyNot)) {
    AbandonGif(output.gif);
    return false;
  }
  const int files = output.plan.frames + (request.kind == OutputKind::FrameFolder ? HoldFrames(output.plan) : 0);
  char timing[96];
  std::snprintf(timing, sizeof timing, "%d element%s a frame, %d frames a second, the last held %.2f s",
                output.plan.elementsPerFrame, output.plan.elementsPerFrame == 1 ? "" : "s",
                output.plan.framesPerSecond, output.plan.holdSeconds);
  *summary = std::to_string(walk.elements) + " elements in " + std::to_string(files) + " frames of " + size + ", " +
             timing;
  return true;
}

// A stop from deep inside a shared routine (a file that went missing after
// the checks) as one line.
std::string StopText(const ProgramExit& exit) {
  std::string text;
  for (const std::string& line : exit.lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += " ";
    text += line;
  }
  return text.empty() ? "stopped with code " + std::to_string(exit.code) : text;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "trakrender: %s\n", message.c_str());
  return kRenderFailed;
}

}  // namespace

int RenderTrip(const RenderRequest& request) {
  UseHeadlessMode();
  std::string whyNot;
  if (!CheckReplayInputs(request.tripPath, request.panel, &whyNot)) return Fail(whyNot);
  OutputTarget target;
  const bool opened = request.kind == OutputKind::FrameFolder ? OpenOutputFolder(request.outputPath, &target, &whyNot)
                                                              : OpenOutputFile(request.outputPath, &target, &whyNot);
  if (!opened) return Fail(whyNot);

  std::string summary;
  bool done = false;
  try {
    done = Render(request, target, &summary, &whyNot) && CommitOutput(&target, &whyNot);
  } catch (const ProgramExit& exit) {
    whyNot = StopText(exit);
  } catch (const std::exception& error) {
    whyNot = std::string("stopped by an unexpected error: ") + error.what();
  }
  CloseReplayScreen();
  if (!done) {
    DiscardOutput(&target);
    return Fail(whyNot);
  }
  std::printf("trakrender: %s made from %s (%s)\n", request.outputPath.c_str(), request.tripPath.c_str(),
              summary.c_str());
  return kRenderDone;
}
