/*
 * Runs a whole render, from the request to the committed output and its closing line.
 * RenderToOutput reads the trips and checks the player's files before it opens a target, then
 * Render draws on the shared screen and writes into that target. A web page goes its own way, a
 * PNG takes one frame at the end of the replay, and the other kinds alternate between advancing
 * the replay and taking a frame. The target is committed only when all of this succeeds and is
 * discarded otherwise.
 */
#include "trakrender/render.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/file_writes.h"
#include "platform/program_exit.h"
#include "platform/screen.h"
#include "platform/screen_png.h"
#include "support/files/progress.h"
#include "trakrender/frame_maker.h"
#include "trakrender/frame_output.h"
#include "trakrender/frame_plan.h"
#include "trakrender/input_check.h"
#include "trakrender/output_target.h"
#include "trakrender/replay.h"
#include "trakrender/trip_sequence.h"
#include "trakrender/web_page.h"

namespace {

// Nothing for the first second, so short work stays quiet.
constexpr ProgressPacing kProgressPacing{std::chrono::seconds(1), std::chrono::seconds(1),
                                         std::chrono::milliseconds(0)};

// What the replay is made from, for the progress line: the trip, or how
// many trips.
std::string TripsNamed(const TripSequence& sequence) {
  const std::size_t count = sequence.paths.size();
  return count == 1 ? BaseName(sequence.paths.front()) : std::to_string(count) + " trips";
}

// The replay and its output; false with one line.
bool Render(const RenderRequest& request, const TripSequence& sequence, OutputTarget& target, std::string* summary,
            std::string* whyNot) {
  if (!OpenReplayScreen(request.panel, whyNot)) return false;
  // Branches off before a walk is begun, so WriteWebPage gets the sequence itself and not a replay
  // already under way.
  if (request.kind == OutputKind::WebPage) return WriteWebPage(request, sequence, target, summary, whyNot);
  SequenceWalk walk = BeginSequence(sequence, request.panel);
  FrameMaker maker = StartFrameMaker(request.scale);
  Progress progress =
      StartProgress("trakrender: " + TripsNamed(sequence) + " -> " + request.outputPath, kProgressPacing);
  // The size is worked out from the screen and the scale, so with scale 2 both sides are halved.
  const std::string size = std::to_string(kScreenWidth / request.scale) + " x " +
                           std::to_string(kScreenHeight / request.scale);
  const std::string elements = ElementsOf(sequence);

  if (request.kind == OutputKind::Png) {
    // The walk goes through all the elements at once, as only the finished picture is wanted.
    AdvanceSequence(walk, sequence.elements);
    TakeFrame(maker);
    std::vector<uint8_t> png;
    if (!EncodePalettedPng(maker.frame.pixels.data(), maker.frame.width, maker.frame.height, maker.rgb8, &png)) {
      *whyNot = "cannot encode " + request.outputPath;
      return false;
    }
    if (!WriteOutputBytes(target, png, whyNot)) return false;
    *summary = elements + ", " + size;
    return true;
  }

  FrameOutput output = StartFrameOutput(request.kind, target, PlanFrames(request, sequence.elements), maker.rgb8);
  bool ok = true;
  for (int index = 0; ok && index < output.plan.frames; ++index) {
    // The first frame shows the start of the replay before any element is drawn. A plan of 3
    // frames therefore advances twice, between frames 0 and 1 and between 1 and 2.
    if (index > 0) AdvanceSequence(walk, output.plan.elementsPerFrame);
    ok = PutFrame(output, TakeFrame(maker), index, whyNot);
    // Adding 1.0 makes this a division of doubles: 3 frames report about 0.33, 0.67 and 1. In
    // whole numbers the first two would be 0.
    ReportProgress(&progress, (index + 1.0) / output.plan.frames);
  }
  // FinishFrames is skipped once a frame has failed, so whyNot keeps the reason PutFrame gave.
  ok = ok && FinishFrames(output, whyNot);
  EndProgress(&progress);
  if (!ok) {
    AbandonFrames(output);
    return false;
  }
  const int files = StoredFrames(output);
  char timing[96];
  std::snprintf(timing, sizeof timing, "%d element%s a frame, %d frames a second, the last held %.2f s",
                output.plan.elementsPerFrame, output.plan.elementsPerFrame == 1 ? "" : "s",
                output.plan.framesPerSecond, output.plan.holdSeconds);
  *summary = elements + " in " + std::to_string(files) + " frames of " + size + ", " + timing;
  return true;
}

// A stop from deep inside a shared routine (a file that went missing after
// the checks) as one line.
std::string StopText(const ProgramExit& exit) {
  std::string text;
  for (const std::string& line : exit.lines) {
    // Empty lines are dropped and the others joined with spaces: "A", "" and "B" become "A B".
    // With no text at all the exit code stands in, so the message is never empty.
    if (line.empty()) continue;
    if (!text.empty()) text += " ";
    text += line;
  }
  return text.empty() ? "stopped with code " + std::to_string(exit.code) : text;
}

}  // namespace

bool RenderToOutput(const RenderRequest& request, std::string* summary, std::string* whyNot) {
  // Has to come before any platform call, because the display layer reads the setting only once.
  UseHeadlessMode();
  // ReadReplayTrip reports success by whyNot being empty, so text left from an earlier call would
  // look like a failure.
  whyNot->clear();
  TripSequence sequence;
  // A web page can turn the panel on, so it needs the icons too.
  const bool icons = request.panel || request.kind == OutputKind::WebPage;
  // Both checks come before a target is opened, so a bad trip or a missing player file leaves no
  // temporary to clean up.
  if (!ReadTripSequence(request.tripPaths, &sequence, whyNot) || !CheckPlayerFiles(icons, whyNot)) return false;
  OutputTarget target;
  const bool opened = request.kind == OutputKind::FrameFolder ? OpenOutputFolder(request.outputPath, &target, whyNot)
                                                              : OpenOutputFile(request.outputPath, &target, whyNot);
  if (!opened) return false;
  bool done = false;
  try {
    // The commit is inside the try as well, so an exception at any point up to its end leaves done
    // false and the target is discarded below.
    done = Render(request, sequence, target, summary, whyNot) && CommitOutput(&target, whyNot);
  } catch (const ProgramExit& exit) {
    *whyNot = StopText(exit);
  } catch (const std::exception& error) {
    *whyNot = std::string("stopped by an unexpected error: ") + error.what();
  }
  // Reached after success, failure and both kinds of caught exception, so the screen is closed in
  // each case.
  CloseReplayScreen();
  if (!done) DiscardOutput(&target);
  return done;
}

int RenderTrip(const RenderRequest& request) {
  std::string summary, whyNot;
  if (!RenderToOutput(request, &summary, &whyNot)) {
    std::fprintf(stderr, "trakrender: %s\n", whyNot.c_str());
    return kRenderFailed;
  }
  // Up to four trips by name; of more, the first two and the last.
  const std::vector<std::string>& paths = request.tripPaths;
  std::string trips;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    // With six trips, k jumps from 2 to 5 after the dots, giving "a, b, ..., f". Four trips or
    // fewer are all named.
    if (paths.size() > 4 && k == 2) {
      trips += ", ...";
      k = paths.size() - 1;
    }
    trips += (k > 0 ? ", " : "") + paths[k];
  }
  std::printf("trakrender: %s made from %s (%s)\n", request.outputPath.c_str(), trips.c_str(), summary.c_str());
  return kRenderDone;
}
