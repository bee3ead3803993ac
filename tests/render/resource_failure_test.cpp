// trakrender when resources run out: memory inside giflib's write callback,
// and threads it cannot start. Neither may crash it; a test program of its
// own, as it links the failing allocator.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "tests/harness/failing_allocator.h"
#include "tests/harness/program_run.h"
#include "trakrender/frame.h"
#include "trakrender/gif_writer.h"

namespace {

namespace fs = std::filesystem;

TEST(ResourceFailure, MemoryRunningOutWhileGiflibWritesFailsTheFrameWithTheReason) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  uint8_t rgb8[kPaletteBytes] = {};
  for (int i = 0; i < kPaletteBytes; ++i) rgb8[i] = static_cast<uint8_t>(i);
  GifOutput out;
  std::string whyNot;
  ASSERT_TRUE(StartGif(fileno(file), 1024, 768, rgb8, out, &whyNot)) << whyNot;
  // A frame of noise compresses badly, so the bytes waiting to be written
  // grow past what may be allocated while giflib hands them over.
  Picture frame = BlankPicture(1024, 768);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>((i * 7919) >> 3);
  failAllocationsAbove = 64 * 1024;
  const bool added = AddGifFrame(out, frame, nullptr, Rect{0, 0, 1024, 768}, 10, &whyNot) && FinishGif(out, &whyNot);
  failAllocationsAbove = 0;
  EXPECT_FALSE(added);
  EXPECT_NE(whyNot.find("Cannot allocate memory"), std::string::npos) << whyNot;
  AbandonGif(out);
  std::fclose(file);
}

TEST(ResourceFailure, FramesAreMadeWithTheThreadsThatCouldBeStarted) {
  // One process for the user at most: no thread can start (root's limits do
  // not hold, so the run is made as nobody).
  TestFolder folder;
  ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);
  ASSERT_EQ(chmod(folder.root.c_str(), 0755), 0);
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(folder.path.c_str()) != 0) _exit(120);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
    // The leak check at the end of a sanitizer build needs a thread of its own.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(122);
    const std::string program = (folder.path / "trakrender").string();
    execl(program.c_str(), program.c_str(), "VYLET.TRP", "frames/", "--fps", "30", static_cast<char*>(nullptr));
    _exit(123);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(folder.path / "frames" / "frame-00001.png"));
}

}  // namespace
