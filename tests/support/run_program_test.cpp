#include "support/files/file_helpers.h"
#include "support/files/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/temp_folder.h"

namespace {

// A picture program stand-in: a shell script without a "#!" line whose first
// line is a comment with 255 as its third byte, as the picture maker writes
// them, that records how it was called in RAN.
void MakeMarkerProgram(const std::string& name) {
  WriteBytes(name, "# \xFF\nprintf '%s|%s|%s\\n' \"$0\" \"$1\" \"$TRAK_SCREEN\" > RAN\n");
  ASSERT_EQ(chmod(name.c_str(), 0755), 0);
}

// How the marker program in `folder` was called: "NAME|ARGUMENT|TRAK_SCREEN",
// where NAME is the file's name in the folder; a shell gives the script its
// path as "./NAME" (dash) or in full (bash), both that one file. Empty when
// it did not run.
std::string RanAs(const std::string& folder) {
  const std::string ran = FileBytes("RAN");
  for (const std::string& start : {std::string("./"), folder + "/"})
    if (ran.compare(0, start.size(), start) == 0) return ran.substr(start.size());
  return ran;
}

// A script, "#!" line and all, that leaves PWNED where it runs and then does
// what an interpreter would.
void MakeImpostor(const std::string& path) {
  WriteBytes(path, "#!/bin/sh\ntouch PWNED\nexec /bin/sh \"$@\"\n");
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

// Names a trip file may hold that a shell would read as commands.
const std::string kHostileNames[] = {
    "x;touch PWN", "a|touch PWN", "$(touch PWN)", "`touch PWN`", "a&&touch PWN", ">PWN",
    "dve slova",   "-x",          "--help",       "x'y",         "x\"y",         "a\ntouch PWN",
    "*",           "$HOME",       "MAPA.EXE",
};

class RunProgramTest : public InTempFolder {
 protected:
  EnvironmentValue screen_{"TRAK_SCREEN", "/tmp/trak-screen-for-the-test"};

  // Runs every name with and without a file of that name; exactly that file
  // runs, with "/N", and nothing else happens.
  void RunsExactlyTheNamedFile() {
    for (const std::string& name : kHostileNames) {
      SCOPED_TRACE(name);
      RunProgram(name);
      EXPECT_EQ(NamesIn("."), std::set<std::string>{}) << "something ran without a file";

      MakeMarkerProgram(name);
      RunProgram(name);
      EXPECT_EQ(RanAs(folder_), name + "|/N|/tmp/trak-screen-for-the-test\n");
      EXPECT_EQ(NamesIn("."), (std::set<std::string>{name, "RAN"}));
      ASSERT_EQ(unlink("RAN"), 0);
      ASSERT_EQ(unlink(name.c_str()), 0);
    }
  }
};

TEST_F(RunProgramTest, ThroughBinShWhenComspecIsUnset) {
  EnvironmentValue comspec("COMSPEC", nullptr);
  ASSERT_EQ(CommandInterpreter(), "/bin/sh");
  RunsExactlyTheNamedFile();
}

TEST_F(RunProgramTest, ThroughBashFromComspec) {
  EnvironmentValue comspec("COMSPEC", "/bin/bash");
  ASSERT_EQ(CommandInterpreter(), "/bin/bash");
  RunsExactlyTheNamedFile();
}

TEST_F(RunProgramTest, InterpreterGetsTheNameAsAParameterOfAFixedCommand) {
  // A stand-in interpreter outside the folder logs its arguments, then runs
  // the command with /bin/sh.
  const std::string log = folder_ + "-log";
  const std::string shell = folder_ + "-shell";
  WriteBytes(shell, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + log + "'\nexec /bin/sh \"$@\"\n");
  ASSERT_EQ(chmod(shell.c_str(), 0755), 0);
  EnvironmentValue comspec("COMSPEC", shell.c_str());
  ASSERT_EQ(CommandInterpreter(), shell);

  MakeMarkerProgram("x;touch PWN");
  RunProgram("x;touch PWN");
  EXPECT_EQ(FileBytes(log), "[-c][exec ./\"$0\" /N][x;touch PWN]");
  EXPECT_EQ(RanAs(folder_), "x;touch PWN|/N|/tmp/trak-screen-for-the-test\n");
  unlink(log.c_str());

  // Names that are not a plain file of this folder start nothing at all.
  ASSERT_EQ(mkdir("sub", 0755), 0);
  MakeMarkerProgram("sub/prog");
  MakeMarkerProgram("MAPA.EXE");
  ASSERT_EQ(unlink("RAN"), 0);
  const std::set<std::string> before = NamesIn(".");
  for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("sub/prog"),
                                  std::string("./MAPA.EXE"), std::string("../x"), folder_ + "/MAPA.EXE",
                                  std::string("MAPA.EXE\0;touch PWN", 19)}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsPlainFileName(name));
    RunProgram(name);
    EXPECT_EQ(access(log.c_str(), F_OK), -1) << "the interpreter was started";
    EXPECT_EQ(NamesIn("."), before);
  }
  unlink(shell.c_str());
}

TEST_F(RunProgramTest, OnlyTheVariableNamedExactlyComspecIsRead) {
  // Linux keeps "comspec" and "ComSpec" as variables of their own.
  EnvironmentValue comspec("COMSPEC", nullptr);
  for (const char* name : {"comspec", "ComSpec", "COMSPEc"}) {
    SCOPED_TRACE(name);
    EnvironmentValue other(name, "/bin/bash");
    EXPECT_EQ(CommandInterpreter(), "/bin/sh");
  }
}

TEST_F(RunProgramTest, EmptyComspecMeansBinSh) {
  EnvironmentValue comspec("COMSPEC", "");
  EXPECT_EQ(CommandInterpreter(), "/bin/sh");
}

TEST_F(RunProgramTest, ComspecIsUsedOnlyAsAnAbsolutePathOfAnExecutableFile) {
  // The folder is first in PATH, as "." so often is: COMSPEC=IMPOSTOR must not
  // find the trip folder's file of that name.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
  EnvironmentValue searchPath("PATH", (".:" + folder_ + ":" + path).c_str());
  MakeImpostor("IMPOSTOR");
  MakeImpostor("sh");
  WriteBytes("TEXT", "#!/bin/sh\ntouch PWNED\n");
  ASSERT_EQ(chmod("TEXT", 0644), 0);
  MakeMarkerProgram("MAPA.EXE");
  const std::string impostor = folder_ + "/IMPOSTOR";
  struct Case {
    std::string comspec, interpreter;
    bool impostorRuns;
  } cases[] = {
      {"/bin/bash", "/bin/bash", false},
      {impostor, impostor, true},  // named by the user, by its absolute path
      {"IMPOSTOR", "/bin/sh", false},
      {"./IMPOSTOR", "/bin/sh", false},
      {"sh", "/bin/sh", false},
      {"bash", "/bin/sh", false},
      {"COMMAND.COM", "/bin/sh", false},
      {folder_ + "/TEXT", "/bin/sh", false},  // not executable
      {folder_, "/bin/sh", false},            // a folder
      {"/nonexistent/command.com", "/bin/sh", false},
      {"", "/bin/sh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("COMSPEC=" + c.comspec);
    EnvironmentValue comspec("COMSPEC", c.comspec.c_str());
    EXPECT_EQ(CommandInterpreter(), c.interpreter);
    RunProgram("MAPA.EXE");
    EXPECT_EQ(RanAs(folder_), "MAPA.EXE|/N|/tmp/trak-screen-for-the-test\n");
    EXPECT_EQ(access("PWNED", F_OK) == 0, c.impostorRuns);
    unlink("RAN");
    unlink("PWNED");
  }
}

TEST_F(RunProgramTest, InterpreterThatCannotStartRunsNothingAndCarriesOn) {
  const std::string broken = folder_ + "/BROKEN";
  WriteBytes(broken, "\x7f" "ELF not really");
  ASSERT_EQ(chmod(broken.c_str(), 0755), 0);
  EnvironmentValue comspec("COMSPEC", broken.c_str());
  ASSERT_EQ(CommandInterpreter(), broken);
  MakeMarkerProgram("MAPA.EXE");
  PushKeyCodes("ab");
  ClearScreenChanged();
  RunProgram("MAPA.EXE");
  EXPECT_EQ(NamesIn("."), (std::set<std::string>{"BROKEN", "MAPA.EXE"}));
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_TRUE(ScreenChanged());
}

// A file is a background program when it is a regular file of this folder
// with 255 as its third byte; nothing else is one, and nothing else runs.
TEST_F(RunProgramTest, OnlyBackgroundProgramsOfThisFolderRun) {
  const std::string log = folder_ + "-log";
  const std::string shell = folder_ + "-shell";
  WriteBytes(shell, "#!/bin/sh\nprintf '%s\\n' \"$2\" >> '" + log + "'\nexec /bin/sh \"$@\"\n");
  ASSERT_EQ(chmod(shell.c_str(), 0755), 0);
  EnvironmentValue comspec("COMSPEC", shell.c_str());

  auto program = [](const std::string& name, const std::string& bytes) {
    WriteBytes(name, bytes + "\necho ran > RAN\n");
    ASSERT_EQ(chmod(name.c_str(), 0755), 0);
  };
  program("MAPA.EXE", "# \xFF picture");
  program("mala.exe", "#\t\xFF");
  program("BEZPRIPONY", "# \xFF picture");
  program("TRAKO.EXE", "\x7f" "ELF\x02\x01\x01");
  program("ZNAK254.EXE", "# \xFE picture");
  WriteBytes("KRATKY.EXE", "# ");
  WriteBytes("PRAZDNY.EXE", "");
  ASSERT_EQ(mkdir("PRIECINOK.EXE", 0755), 0);
  ASSERT_EQ(mkdir("sub", 0755), 0);
  program("sub/MAPA.EXE", "# \xFF picture");
  ASSERT_EQ(symlink("MAPA.EXE", "ODKAZ.EXE"), 0);
  ASSERT_EQ(symlink("NIKDE.EXE", "ZLOMENY.EXE"), 0);
  ASSERT_EQ(mkfifo("RURA.EXE", 0644), 0);

  struct Case {
    std::string name;
    bool runs;
  } cases[] = {
      {"MAPA.EXE", true},       {"mala.exe", true},         {"BEZPRIPONY", true},      {"ODKAZ.EXE", true},
      {"TRAKO.EXE", false},     {"ZNAK254.EXE", false},     {"KRATKY.EXE", false},     {"PRAZDNY.EXE", false},
      {"PRIECINOK.EXE", false}, {"ZLOMENY.EXE", false},     {"RURA.EXE", false},       {"NIC.EXE", false},
      {"sub/MAPA.EXE", false},  {"./MAPA.EXE", false},      {"/bin/sh", false},        {folder_ + "/MAPA.EXE", false},
      {"", false},              {".", false},               {"..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBackgroundProgram(c.name), c.runs);
    RunProgram(c.name);
    EXPECT_EQ(FileBytes(log), c.runs ? "exec ./\"$0\" /N\n" : "") << "the interpreter's command";
    EXPECT_EQ(FileBytes("RAN"), c.runs ? "ran\n" : "");
    unlink(log.c_str());
    unlink("RAN");
  }
  // A name one level up is not of this folder either.
  ASSERT_EQ(chdir("sub"), 0);
  EXPECT_FALSE(IsBackgroundProgram("../MAPA.EXE"));
  RunProgram("../MAPA.EXE");
  EXPECT_EQ(FileBytes(log), "");
  EXPECT_EQ(NamesIn("."), std::set<std::string>{"MAPA.EXE"});
  unlink(shell.c_str());
}

TEST_F(RunProgramTest, KeysTypedAheadAreStillThereWhenTheChildEnds) {
  EnvironmentValue comspec("COMSPEC", nullptr);
  MakeMarkerProgram("MAPA.EXE");
  PushKeyCodes("ab");
  RunProgram("MAPA.EXE");
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(RunProgramTest, CtrlCWhileTheChildRunsEndsTheProgramOnlyOnceTheChildHasEnded) {
  // The child takes the interrupt meant for its parent, carries on and ends;
  // only then does the interrupt end the parent.
  EnvironmentValue comspec("COMSPEC", nullptr);
  WriteBytes("MAPA.EXE", "# \xFF\nkill -INT $PPID\nsleep 0.2\necho done > RAN\n");
  ASSERT_EQ(chmod("MAPA.EXE", 0755), 0);
  EXPECT_EXIT(
      {
        RunProgram("MAPA.EXE");
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(FileBytes("RAN"), "done\n");
}

}  // namespace
