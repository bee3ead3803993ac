// What trakrender refuses, and how: one line on standard error, exit code 1
// (2 for wrong usage), and not a file left behind, also when a write fails
// half-way or an ending signal stops it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/render/render_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Cuts a file in place. resize_file would also lengthen a file with zero bytes, so the size passed
// has to lie below the file's own for the trip or palette to count as cut off.
void Truncate(const fs::path& path, std::uintmax_t size) { fs::resize_file(path, size); }

// Patches four bytes in the middle of an existing file, lowest byte first, and leaves the rest and
// the length alone. For example 6000 (0x1770) goes in as 70 17 00 00.
void PutInt32(const fs::path& path, std::streamoff offset, int32_t value) {
  // Opening for both reading and writing keeps what the file holds; an output-only stream would
  // empty it first, and the trip would be refused for its length rather than for the patched
  // count.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  file.write(reinterpret_cast<const char*>(bytes), 4);
}

// Writes a sound trip of five elements that only names its picture program. The program itself is
// not created here, so a case decides by its other steps whether that name leads to nothing or to
// an unfit file.
void TripOn(const TestFolder& folder, const std::string& name, const std::string& picture) {
  TripDocument trip = ZigzagTrip(5, picture);
  WriteTrip(folder, name, trip);
}

// One row of the refusal table: how to spoil a fresh folder, what to run in it, and the exact
// complaint expected.
struct RefusedCase {
  const char* what;
  // Null where the folder needs no change; the loop tests for that, since calling an empty
  // std::function throws.
  std::function<void(const TestFolder&)> setUp;
  std::vector<std::string> arguments;
  // Held without its newline, which the comparison adds. The whole of standard error is compared,
  // so an extra warning or progress line fails the case as well.
  std::string line;  // all that standard error shows
};

TEST(RenderBadInput, EachIsRefusedInOneLineAndLeavesNothing) {
  const fs::path sample = ProgramFolder() / "VYLET.TRP";
  // Measured once so that the notes case can cut 30 bytes off the end whatever the sample's
  // length. The lambda takes it by reference, which holds because the table is used up within this
  // test.
  const auto sampleSize = fs::file_size(sample);
  // The counts are patched just past their limits: 6000 and 0 elements against 1 to 5000, and 51
  // notes against 50. The cuts go ever deeper into the file: 300 bytes miss the header, 369 + 9 *
  // 50 = 819 bytes get past it but not through the 177 elements, and 30 bytes off the end hit the
  // notes. The picture name with control bytes expects each of them shown as a question mark, so
  // that a file name cannot steer the terminal.
  const RefusedCase cases[] = {
      {"no trip", nullptr, {"NOPE.TRP", "out.png"},
       "trakrender: cannot read the trip NOPE.TRP: No such file or directory"},
      {"a folder for a trip", [](const TestFolder& f) { fs::create_directory(f.path / "DIR.TRP"); },
       {"DIR.TRP", "out.png"}, "trakrender: cannot read the trip DIR.TRP: not a file"},
      {"shorter than a header", [](const TestFolder& f) { Truncate(f.path / "VYLET.TRP", 300); },
       {"VYLET.TRP", "out.gif"}, "trakrender: the trip VYLET.TRP is damaged: it is too short to be a trip file"},
      {"cut in its route", [](const TestFolder& f) { Truncate(f.path / "VYLET.TRP", 369 + 9 * 50); },
       {"VYLET.TRP", "out.gif"},
       "trakrender: the trip VYLET.TRP is damaged: it ends before its 177 route elements"},
      {"cut in its notes", [&](const TestFolder& f) { Truncate(f.path / "VYLET.TRP", sampleSize - 30); },
       {"VYLET.TRP", "out.png"}, "trakrender: the trip VYLET.TRP is damaged: it ends before its 2 notes"},
      {"too many elements", [](const TestFolder& f) { PutInt32(f.path / "VYLET.TRP", 101, 6000); },
       {"VYLET.TRP", "out.png"},
       "trakrender: the trip VYLET.TRP is damaged: it says it holds 6000 route elements (a trip holds 1 to 5000)"},
      {"no elements", [](const TestFolder& f) { PutInt32(f.path / "VYLET.TRP", 101, 0); },
       {"VYLET.TRP", "frames/"},
       "trakrender: the trip VYLET.TRP is damaged: it says it holds 0 route elements (a trip holds 1 to 5000)"},
      {"too many notes", [](const TestFolder& f) { PutInt32(f.path / "VYLET.TRP", 105, 51); },
       {"VYLET.TRP", "out.png"},
       "trakrender: the trip VYLET.TRP is damaged: it says it holds 51 notes (a trip holds up to 50)"},
      {"its picture missing", [](const TestFolder& f) { TripOn(f, "T.TRP", "MISSING.EXE"); },
       {"T.TRP", "out.png"},
       "trakrender: the picture program MISSING.EXE that T.TRP names is not in this folder (a file whose third "
       "byte is 255)"},
      {"its picture no picture program",
       [](const TestFolder& f) {
         // The third byte of this text is the letter h, not 255, so the file is there yet gets the
         // same message as a missing one.
         std::ofstream(f.path / "NOTPIC.EXE") << "echo not a picture\n";
         TripOn(f, "T.TRP", "NOTPIC.EXE");
       },
       {"T.TRP", "out.gif"},
       "trakrender: the picture program NOTPIC.EXE that T.TRP names is not in this folder (a file whose third "
       "byte is 255)"},
      {"a picture named with control characters", [](const TestFolder& f) { TripOn(f, "T.TRP", "A\x1b[2J\x7f.EXE"); },
       {"T.TRP", "out.png"},
       "trakrender: the picture program A?[2J?.EXE that T.TRP names is not in this folder (a file whose third "
       "byte is 255)"},
      {"no picture named", [](const TestFolder& f) { TripOn(f, "T.TRP", ""); }, {"T.TRP", "out.gif"},
       "trakrender: the trip T.TRP names no picture program"},
      {"no palette", [](const TestFolder& f) { fs::remove(f.path / "TRAKPL.PAL"); }, {"VYLET.TRP", "out.png"},
       "trakrender: cannot read the player's palette TRAKPL.PAL in this folder: No such file or directory"},
      {"a short palette", [](const TestFolder& f) { Truncate(f.path / "TRAKPL.PAL", 700); },
       {"VYLET.TRP", "out.png"},
       "trakrender: the player's palette TRAKPL.PAL is too short (700 bytes, not 768)"},
      {"no icon for the panel", [](const TestFolder& f) { fs::remove(f.path / "TRAKPL_B.DAT"); },
       {"VYLET.TRP", "out.png", "--panel"},
       "trakrender: cannot read the player's icon TRAKPL_B.DAT in this folder: No such file or directory"},
      {"into a missing folder", nullptr, {"VYLET.TRP", "nowhere/out.png"},
       "trakrender: cannot write nowhere/out.png: No such file or directory"},
      {"into a file", nullptr, {"VYLET.TRP", "VYLET.TRP/out.gif"},
       "trakrender: cannot write VYLET.TRP/out.gif: Not a directory"},
      {"over a folder", [](const TestFolder& f) { fs::create_directory(f.path / "out.png"); },
       {"VYLET.TRP", "out.png"}, "trakrender: cannot write out.png: Is a directory"},
      {"a video into a missing folder", nullptr, {"VYLET.TRP", "nowhere/out.mp4"},
       "trakrender: cannot write nowhere/out.mp4: No such file or directory"},
      {"a video over a folder", [](const TestFolder& f) { fs::create_directory(f.path / "out.webm"); },
       {"VYLET.TRP", "out.webm"}, "trakrender: cannot write out.webm: Is a directory"},
      {"frames over a file", nullptr, {"VYLET.TRP", "VYLET.TRP/"},
       "trakrender: cannot write VYLET.TRP/: Not a directory"},
      {"frames into a folder with files",
       [](const TestFolder& f) {
         // The file inside is what gets this folder refused: the expected message asks for a
         // folder that is both there and not empty.
         fs::create_directory(f.path / "frames");
         std::ofstream(f.path / "frames" / "keep.txt") << "mine\n";
       },
       {"VYLET.TRP", "frames/"}, "trakrender: cannot write frames/: the folder is there and not empty"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that the damage done by one setUp cannot reach the next.
    TestFolder folder;
    if (c.setUp) c.setUp(folder);
    // Listed after setUp, so that files the case itself adds or removes belong to the expected
    // state and only what the run changes can show.
    const std::vector<std::string> before = FolderNames(folder.path);
    ProgramRun run = RunRender(folder, c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.line + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FolderNames(folder.path), before);
  }
}

// The table above compares the names in the test folder, where frames stands before and after;
// this looks inside frames, at the file a careless clean-up would take along.
TEST(RenderBadInput, TheOutputFolderWithFilesKeepsThem) {
  TestFolder folder;
  fs::create_directory(folder.path / "frames");
  std::ofstream(folder.path / "frames" / "keep.txt") << "mine\n";
  EXPECT_EQ(RunRender(folder, {"VYLET.TRP", "frames/"}).exitCode, 1);
  EXPECT_EQ(FolderNames(folder.path / "frames"), std::vector<std::string>{"keep.txt"});
}

// Usage errors end with 2, apart from the 1 of a refused trip, and add the usage text after the
// complaint. Values are tried just outside their range (0 and 51 for 1 to 50) and in forms a loose
// number parser would let through, such as 2.5 and nan.
TEST(RenderBadInput, WrongUsageSaysHowAndLeavesNothing) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "trakrender: a trip file and an output name are needed"},
      {{"VYLET.TRP"}, "trakrender: a trip file and an output name are needed"},
      {{"VYLET.TRP", "out.jpg"},
       "trakrender: the output out.jpg must end in .png (a picture), .gif (an animation), .mp4 or .webm (a video), "
       ".html (a web page), or be a folder name ending in / (frames)"},
      {{"VYLET.TRP", "out.gif", "--fps", "0"}, "trakrender: --fps takes a whole number from 1 to 50, not \"0\""},
      {{"VYLET.TRP", "out.gif", "--fps=51"}, "trakrender: --fps takes a whole number from 1 to 50, not \"51\""},
      {{"VYLET.TRP", "out.gif", "--fps", "2.5"}, "trakrender: --fps takes a whole number from 1 to 50, not \"2.5\""},
      {{"VYLET.TRP", "out.gif", "--scale", "3"}, "trakrender: --scale takes a whole number from 1 to 2, not \"3\""},
      {{"VYLET.TRP", "out.gif", "--hold", "-1"}, "trakrender: --hold takes seconds from 0 to 60, not \"-1\""},
      {{"VYLET.TRP", "out.gif", "--hold", "nan"}, "trakrender: --hold takes seconds from 0 to 60, not \"nan\""},
      {{"VYLET.TRP", "out.gif", "--elements-per-frame", "0"},
       "trakrender: --elements-per-frame takes a whole number from 1 to 5000, not \"0\""},
      {{"VYLET.TRP", "out.gif", "--fps"}, "trakrender: --fps needs a value"},
      {{"VYLET.TRP", "out.gif", "--panel=yes"}, "trakrender: --panel takes no value"},
      {{"VYLET.TRP", "out.gif", "--speed", "2"}, "trakrender: unknown option --speed"},
  };
  // One folder serves all the cases, as none may write to it; the single comparison after the loop
  // catches a file left by whichever case.
  TestFolder folder;
  const std::vector<std::string> before = FolderNames(folder.path);
  for (const auto& [arguments, line] : cases) {
    ProgramRun run = RunRender(folder, arguments);
    // No scoped trace here, so the expected line is added to tell which case failed.
    EXPECT_EQ(run.exitCode, 2) << line;
    EXPECT_EQ(run.err,
              line + "\nusage: trakrender TRIP.TRP [TRIP.TRP ...] OUTPUT.png|OUTPUT.gif|OUTPUT/|OUTPUT.mp4|OUTPUT.webm|OUTPUT.html "
                     "[--panel] [--fps N] [--elements-per-frame N] [--hold S] [--scale 1|2]\n");
  }
  EXPECT_EQ(FolderNames(folder.path), before);
}

TEST(RenderBadInput, AWriteThatFailsHalfWayLeavesNothing) {
  // Each output some 1.2 MB or more.
  const std::vector<std::vector<std::string>> cases = {
      {"vylet.gif", "--panel", "--elements-per-frame", "1"},
      {"vylet.mp4", "--panel", "--fps", "50"},
      {"vylet.webm", "--panel"},
  };
  // The first option is the output name, which also labels the case and appears in the expected
  // message; the rest make the output large enough to hit the limit.
  for (const std::vector<std::string>& options : cases) {
    SCOPED_TRACE(options[0]);
    TestFolder folder;
    const std::vector<std::string> before = FolderNames(folder.path);
    // Room for the screen file (786,432 bytes), not for the whole output.
    std::vector<std::string> arguments = {"--fsize=900000", "./trakrender", "VYLET.TRP"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // The limit set by prlimit carries over to the program it starts. Going past it raises
    // SIGXFSZ, which by default ends a process, so exit code 1 with the text of EFBIG also shows
    // that the program outlives that signal and reports the failed write.
    ProgramRun run = RunProgramWithArguments(folder.path, "/usr/bin/prlimit", arguments);
    EXPECT_EQ(run.exitCode, 1);
    // These runs get far enough to print progress, which is filtered out before the exact
    // comparison.
    EXPECT_EQ(ErrorsBesideProgress(run), "trakrender: cannot write " + options[0] + ": File too large\n");
    EXPECT_EQ(FolderNames(folder.path), before);
  }
}

TEST(RenderBadInput, WhatAKilledRunLeftIsRemovedByTheNextRun) {
  TestFolder folder;
  // A process number that no process has: that of a child ended and reaped.
  const pid_t child = fork();
  // _exit skips the exit handlers and buffered output copied from the test process, which would
  // otherwise run or be printed twice.
  if (child == 0) _exit(0);
  // Until it is reaped, an ended child still holds its process number and would pass for a running
  // process.
  waitpid(child, nullptr, 0);
  const std::string dead = ".trakrender-" + std::to_string(child) + "-";
  // Both kinds of leftover are planted: a single file, as for a picture or video, and a folder
  // with a frame in it, which takes a recursive removal.
  std::ofstream(folder.path / (dead + "aB3dE9")) << "half a picture";
  fs::create_directory(folder.path / (dead + "xY7wQ2"));
  std::ofstream(folder.path / (dead + "xY7wQ2") / "frame-00001.png") << "half a frame";
  // One of a run that still goes stays.
  const std::string live = ".trakrender-" + std::to_string(getpid()) + "-kK1mM2";
  // The number is that of the test process itself, which surely runs as long as the render does,
  // so this file has to survive.
  std::ofstream(folder.path / live) << "being written";
  const std::vector<std::string> before = FolderNames(folder.path);

  // An assertion that stops the test, since a failed run would make the comparison of the folder
  // below meaningless.
  ASSERT_EQ(RunRender(folder, {"VYLET.TRP", "vylet.png"}).exitCode, 0);
  std::vector<std::string> expected;
  // rfind with position 0 tests for a prefix. Names starting with the dead process's prefix drop
  // out, while the live one, having another number, stays expected.
  for (const std::string& name : before)
    if (name.rfind(dead, 0) != 0) expected.push_back(name);
  expected.push_back("vylet.png");
  // The lists are compared in order, so the appended name has to be moved to its sorted place.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder.path), expected);
}

// Where the run's screen file lives (the private folder of the programs).
std::vector<fs::path> PrivateFolders() {
  // Lists both candidates instead of working out which one a run picks, so a leftover in either is
  // found. With user number 1000 and no TMPDIR the second is /tmp/trak-1000; an empty or relative
  // TMPDIR also falls back to /tmp.
  std::vector<fs::path> folders;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) folders.push_back(fs::path(runtime) / "trak");
  const char* tmp = std::getenv("TMPDIR");
  folders.push_back(fs::path(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") / ("trak-" + std::to_string(geteuid())));
  return folders;
}

bool HasEntryStartingWith(const fs::path& folder, const std::string& start) {
  // With the error code a folder that does not exist gives an empty listing rather than an
  // exception, and so counts as having no such entry.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind(start, 0) == 0) return true;
  return false;
}

// LONG.TRP: 5000 elements, the zigzag of 60 strokes again and again.
void WriteLongTrip(const TestFolder& folder) {
  WritePictureProgram(folder.path, "BUSY.EXE", BusyPicture());
  TripDocument trip = ZigzagTrip(60, "BUSY.EXE");
  // The largest count a trip may hold, which with one element per frame keeps the run writing long
  // enough to be interrupted.
  trip.segmentCount = 5000;
  // Repeats early strokes, so 62 copies 2 and 63 copies 3. A straight zigzag of 5000 would reach x
  // = 150 + 11 * 4998 = 55128, beyond a 16-bit coordinate and far off the 1024-pixel picture.
  for (int k = 62; k <= 5000; ++k) trip.track[k] = trip.track[2 + (k - 2) % 60];
  WriteTrip(folder, "LONG.TRP", trip);
}

// Whether the run's output, under its temporary name in the folder, is
// being written: a frame folder past its third frame, a video file past its
// first frames.
bool FramesWritten(const fs::path& temporary) { return fs::exists(temporary / "frame-00003.png"); }
bool VideoWritten(const fs::path& temporary) {
  std::error_code error;
  return fs::file_size(temporary, error) > 100000;
}

// Runs trakrender on LONG.TRP into output and sends the signal once the
// output is being written: the run ends by the signal and leaves the folder
// (and the private folders) as they were.
void SignalWhileWritingLeavesNothing(const std::vector<std::string>& arguments, int signalNumber,
                                     bool (*written)(const fs::path&)) {
  TestFolder folder;
  WriteLongTrip(folder);
  const std::vector<std::string> before = FolderNames(folder.path);

  std::vector<std::string> command = {"trakrender", "LONG.TRP"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of command, so command must not change from here until
  // execv has used them. The closing null is what ends the list for execv.
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Started by hand because the process number is needed while the run still goes. execv keeps
  // that number, so it serves for the signal, for the wait and for the name of the screen file.
  const pid_t render = fork();
  if (render == 0) {
    // If the start fails, the child ends with 126 or 127. That is an exit and not a signal, so the
    // status check below fails and prints it.
    if (chdir(folder.path.c_str()) != 0) _exit(126);
    execv("./trakrender", argv.data());
    _exit(127);
  }
  bool writing = false;
  // Polls every 5 ms, for at least 20 seconds in all, until the temporary output has grown enough;
  // a signal sent earlier might find nothing to clean up.
  for (int wait = 0; wait < 4000 && !writing; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const std::string& name : FolderNames(folder.path))
      if (name.rfind(".trakrender-", 0) == 0 && written(folder.path / name)) writing = true;
  }
  // Not an assertion that returns, because the child still has to be signalled and reaped when the
  // wait runs out.
  EXPECT_TRUE(writing);
  kill(render, signalNumber);
  int status = 0;
  waitpid(render, &status, 0);
  // The run has to die of the signal itself, as a shell expects of an interrupted program. A
  // clean-up followed by an ordinary exit fails here, and so does a run that finished before the
  // signal came.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
  EXPECT_EQ(FolderNames(folder.path), before);
  // The dash after the number keeps 123 from matching the screen file of process 1234.
  for (const fs::path& privateFolder : PrivateFolders())
    EXPECT_FALSE(HasEntryStartingWith(privateFolder, "screen-" + std::to_string(render) + "-")) << privateFolder;
}

TEST(RenderBadInput, AnEndingSignalLeavesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int signalNumber;
    bool (*written)(const fs::path&);
  };
  // The frame folder is tried with all three signals and each video format with one. Drawing one
  // element per frame makes 5000 elements last, so the signal lands in mid-write.
  const Case cases[] = {
      {{"frames/", "--panel", "--elements-per-frame", "1"}, SIGINT, FramesWritten},
      {{"frames/", "--panel", "--elements-per-frame", "1"}, SIGTERM, FramesWritten},
      {{"frames/", "--panel", "--elements-per-frame", "1"}, SIGHUP, FramesWritten},
      {{"long.mp4", "--elements-per-frame", "1"}, SIGTERM, VideoWritten},
      {{"long.webm", "--elements-per-frame", "1"}, SIGINT, VideoWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + ", signal " + std::to_string(c.signalNumber));
    SignalWhileWritingLeavesNothing(c.arguments, c.signalNumber, c.written);
  }
}

}  // namespace
