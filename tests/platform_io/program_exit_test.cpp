// The one exit path: EndProgram unwinds, FinishProgram saves the last screen
// when asked, closes the graphics and only then writes the program's lines.
// And a program that cannot get a window says why in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/program_exit.h"
#include "platform/screen.h"
#include "tests/harness/png_shot.h"
#include "tests/harness/program_run.h"

namespace fs = std::filesystem;

namespace {

// Checks how a program ends, on two levels. Inside the test process, tests catch the ProgramExit
// that EndProgram and FatalError throw, or hand one to FinishProgram through FinishIntoPipe, which
// captures the output and notes whether the screen file was already gone. The other tests start
// the probe as a process of its own and look at its exit code, output, screen file and saved
// picture. Standard output, the environment and the open screen belong to the whole test process,
// so what one test leaves there reaches the next.
const std::string kProbe = TRAK_IO_PROBE;

struct Finished {
  int code = 0;
  std::string out;
  // Stays false when no byte arrives. With an empty screen path it says nothing, and the tests
  // that pass one do not look at it.
  bool screenFileGoneAtFirstByte = false;
};

// Runs FinishProgram with standard output going into a small pipe. The lines
// are far larger than the pipe, so FinishProgram is still writing when the
// first byte arrives: the screen file must be gone by then.
Finished FinishIntoPipe(const ProgramExit& exit, const std::string& screenPath) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  // Shrinks the pipe to 4096 bytes. At the usual Linux size of 65536 much more output would fit
  // before the writer has to wait.
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  // Text still buffered from before would otherwise end up in the pipe and in the captured output.
  std::fflush(stdout);
  int savedOut = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  // Standard output is now the only write end, so replacing it later is enough to give the reader
  // its end of file.
  close(ends[1]);

  Finished finished;
  // Needs a thread of its own: FinishProgram blocks once the pipe is full, and with nobody reading
  // it would never return. The single-byte read comes first so that the file is looked at while
  // most of the output is still waiting.
  std::thread reader([&] {
    char chunk[4096];
    ssize_t count = read(ends[0], chunk, 1);
    if (count == 1) {
      finished.screenFileGoneAtFirstByte = !fs::exists(screenPath);
      finished.out.append(chunk, 1);
    }
    while ((count = read(ends[0], chunk, sizeof chunk)) > 0) finished.out.append(chunk, static_cast<std::size_t>(count));
  });
  finished.code = FinishProgram(exit);
  // Pushes the remaining text into the pipe while standard output still points there.
  std::fflush(stdout);
  // Closes the last write end, which ends the reader's loop; joining the thread before this would
  // wait for ever.
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  // The thread writes into the result, so it must have finished before the result is returned.
  reader.join();
  close(ends[0]);
  return finished;
}

TEST(ProgramExit, EndProgramUnwindsWithItsCodeAndLines) {
  try {
    EndProgram(255, {"", "FATAL ERROR: x  !!!", ""});
    // Reached only if the call returns; the expected way out is the exception caught below.
    FAIL() << "EndProgram returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
    EXPECT_EQ(exit.lines, (std::vector<std::string>{"", "FATAL ERROR: x  !!!", ""}));
  }
}

TEST(FatalError, EndsWithCode255AndTheThreeLines) {
  try {
    FatalError("Ziadne obrazky - pozadia (*.exe) v adresary");
    FAIL() << "FatalError returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
    // The message stands between a fixed prefix and two spaces with three exclamation marks, with
    // an empty line before and after.
    EXPECT_EQ(exit.lines, (std::vector<std::string>{
                              "", "FATAL ERROR: Ziadne obrazky - pozadia (*.exe) v adresary  !!!", ""}));
  }
}

TEST(ProgramExit, LinesAreWrittenAfterTheScreenFileIsGone) {
  std::string whyNot;
  ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  // Taken while the screen is open, because FinishProgram closes it and the path is still needed
  // for the checks.
  std::string path = ScreenPath();
  ASSERT_TRUE(fs::exists(path));
  ProgramExit exit{255, {}};
  std::string expected;
  // 100 lines of 999 letters and a newline make 100000 bytes, far more than the 4096 the pipe
  // holds.
  for (int i = 0; i < 100; ++i) {
    exit.lines.push_back(std::string(999, static_cast<char>('a' + i % 26)));
    expected += exit.lines.back() + "\n";
  }
  exit.lines.push_back("");
  expected += "\n";
  Finished finished = FinishIntoPipe(exit, path);
  EXPECT_EQ(finished.code, 255);
  EXPECT_EQ(finished.out, expected);
  EXPECT_TRUE(finished.screenFileGoneAtFirstByte);
  EXPECT_FALSE(ScreenIsOpen());
  EXPECT_FALSE(fs::exists(path));
}

TEST(ProgramExit, LinesReachTheTerminalAsUtf8WithNoControlSequence) {
  // A trip's background name reaches the fatal error's line from the file;
  // CR and LF stand as they are, every other control byte as '?', and code
  // page 437's letters and signs as their characters, so neither an escape
  // nor a C1 control (0x9B, or "\xc2\x9b" read as UTF-8) reaches the terminal.
  const ProgramExit exit{255,
                         {"",
                          "FATAL ERROR: subor \x1b]2;x\x07\x1b[2J\r\n.EXE sa nenachadza na disku  !!!",
                          std::string("a\0b\tc\x7f" "d\x08", 8),
                          "Tvoja cesta \x80\x82\x9f\xa0\xdb\xff ~ !",
                          "\xc2\x9b" "2J \x9b" "31m",
                          ""}};
  Finished finished = FinishIntoPipe(exit, "");
  EXPECT_EQ(finished.code, 255);
  // Each byte is converted by itself, so the pair C2 9B comes out as two characters, a box line
  // and a cent sign, and not as one control. In the third line the explicit length 8 keeps the
  // zero byte, which then shows as '?'.
  EXPECT_EQ(finished.out,
            "\n"
            "FATAL ERROR: subor ?]2;x??[2J\r\n.EXE sa nenachadza na disku  !!!\n"
            "a?b?c?d?\n"
            "Tvoja cesta Çéƒá█\u00a0 ~ !\n"
            "┬¢2J ¢31m\n"
            "\n");
}

TEST(ProgramExit, EveryByteOfCodePage437ReachesTheTerminalAsItsCharacter) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  Finished finished = FinishIntoPipe(ProgramExit{0, {all}}, "");
  // Of the bytes 0 to 31 only 10 and 13 stand as they are; 127 is a '?' too, and 255 becomes a
  // no-break space.
  EXPECT_EQ(finished.out,
            "?????????\?\n??\r??????????????????"
            " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?"
            "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
            "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
            "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0\n");
}

TEST(ProgramExit, TrakShotIsSavedBeforeTheScreenCloses) {
  TestFolder folder;
  fs::path shotPath = folder.root / "last.png";
  setenv("TRAK_SHOT", shotPath.c_str(), 1);
  std::string whyNot;
  ASSERT_TRUE(OpenScreen(&whyNot)) << whyNot;
  std::string path = ScreenPath();
  // 251 does not divide the row length: 1024 leaves 20, so each row starts 20 further on than the
  // one above and a picture with shifted rows would not match.
  for (int i = 0; i < kScreenBytes; ++i) ScreenPixels()[i] = static_cast<uint8_t>(i % 251);
  Finished finished = FinishIntoPipe(ProgramExit{0, {"bye"}}, path);
  // Otherwise later tests and the programs they start would inherit the setting.
  unsetenv("TRAK_SHOT");
  EXPECT_EQ(finished.code, 0);
  EXPECT_EQ(finished.out, "bye\n");
  EXPECT_FALSE(fs::exists(path));
  ScreenShot shot;
  ASSERT_TRUE(ReadScreenShot(shotPath.string(), &shot, &whyNot)) << whyNot;
  EXPECT_EQ(shot.At(0, 0), 0);
  EXPECT_EQ(shot.At(250, 0), 250);
  EXPECT_EQ(shot.At(251, 0), 0);
  EXPECT_EQ(shot.At(1023, 767), (1023 + 767 * 1024) % 251);
}

// A real program whose body stops in each way there is: the screen file is
// gone afterwards, the last screen is still saved, and the failure is named
// in one line.
TEST(ProgramMain, EveryWayOutClosesTheScreenAndEndsWithItsCode) {
  // Only the end of the output is compared, as the lines before it hold the screen path and the
  // flags and mouse state; the error text has to match in full.
  struct Case {
    const char* key;
    int exitCode;
    std::vector<std::string> lastOutLines;
    std::string err;
  };
  const Case cases[] = {
      {"F10", 0, {"key 0 68", "probe: done"}, ""},
      {"f", 255, {"key 102", "", "FATAL ERROR: probe stop  !!!", ""}, ""},
      {"e", 255, {"key 101"}, "io_probe: stopped by an unexpected error: probe failure\n"},
      {"u", 255, {"key 117"}, "io_probe: stopped by an unexpected error: an exception of an unknown kind\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TestFolder folder;
    fs::path shotPath = folder.root / "last.png";
    // The first key paints the pixel, the second ends the program, so the saved picture must hold
    // a change made just before the end.
    ProgramRun run = RunHeadless(folder, kProbe, std::string("key p\nkey ") + c.key + "\n",
                                 {{"TRAK_SHOT", shotPath.string()}});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> lines = run.OutLines();
    // Must stop the test here: with too few lines the iterator below would point before the first
    // one.
    ASSERT_GE(lines.size(), c.lastOutLines.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.lastOutLines.size()), lines.end()),
              c.lastOutLines);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0].rfind("screen ", 0), 0u) << lines[0];
    // Cuts off the seven characters of "screen ", which leaves the path.
    EXPECT_FALSE(fs::exists(lines[0].substr(7))) << "the screen file is gone";
    ScreenShot shot;
    std::string whyNot;
    ASSERT_TRUE(ReadScreenShot(shotPath.string(), &shot, &whyNot)) << whyNot;
    // The test pattern itself has 10 / 4 = 2 at this place, so a 7 can only come from the key p.
    EXPECT_EQ(shot.At(10, 10), 7) << "the pixel the probe painted last";
  }
}

TEST(ProgramExit, WithoutADisplayTheProgramSaysWhyInOneLine) {
  TestFolder folder;
  ProgramRun run = RunProgramIn(folder.path, kProbe,
                                {{"DISPLAY", std::nullopt},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", std::nullopt},
                                 {"TRAK_HEADLESS", std::nullopt}});
  // The probe passes the reason to EndProgram with code 1 before it prints anything, so that
  // reason is its whole output.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.OutLines().size(), 1u) << run.out;
  const std::string line = run.OutLines()[0];
  EXPECT_NE(line.find("cannot open a window"), std::string::npos) << line;
  EXPECT_NE(line.find("DISPLAY"), std::string::npos) << line;
  EXPECT_NE(line.find("xvfb-run ./io_probe"), std::string::npos) << line;
  EXPECT_NE(line.find("TRAK_HEADLESS=1"), std::string::npos) << line;
  EXPECT_EQ(run.err, "") << "nothing else on the terminal";
}

TEST(ProgramExit, AnUnreachableDisplayIsNamedInOneLine) {
  TestFolder folder;
  // Here a display is named but cannot be reached; the test counts on no X server running as
  // number 97.
  ProgramRun run = RunProgramIn(folder.path, kProbe,
                                {{"DISPLAY", ":97"},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", std::nullopt},
                                 {"TRAK_HEADLESS", std::nullopt}});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.OutLines().size(), 1u) << run.out;
  EXPECT_NE(run.out.find("cannot open a window"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

}  // namespace
