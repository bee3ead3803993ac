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

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue {
 public:
  EnvironmentValue(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
      old_ = old;
      hadOld_ = true;
    }
    if (value != nullptr) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ~EnvironmentValue() {
    if (hadOld_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool hadOld_ = false;
};

// A picture program stand-in: a shell script without a "#!" line, as the
// picture maker writes them, that records how it was called in RAN.
void MakeMarkerProgram(const std::string& name) {
  WriteBytes(name, "printf '%s|%s|%s\\n' \"$0\" \"$1\" \"$TRAK_SCREEN\" > RAN\n");
  ASSERT_EQ(chmod(name.c_str(), 0755), 0);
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
      EXPECT_EQ(ReadBytes("RAN"), "./" + name + "|/N|/tmp/trak-screen-for-the-test\n");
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
  // the command with /bin/sh. The variable's name is matched without case.
  const std::string log = folder_ + "-log";
  const std::string shell = folder_ + "-shell";
  WriteBytes(shell, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + log + "'\nexec /bin/sh \"$@\"\n");
  ASSERT_EQ(chmod(shell.c_str(), 0755), 0);
  EnvironmentValue upper("COMSPEC", nullptr);
  EnvironmentValue mixed("ComSpec", shell.c_str());
  ASSERT_EQ(CommandInterpreter(), shell);

  MakeMarkerProgram("x;touch PWN");
  RunProgram("x;touch PWN");
  EXPECT_EQ(ReadBytes(log), "[-c][./\"$0\" /N][x;touch PWN]");
  EXPECT_EQ(ReadBytes("RAN"), "./x;touch PWN|/N|/tmp/trak-screen-for-the-test\n");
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

TEST_F(RunProgramTest, EmptyComspecMeansBinSh) {
  EnvironmentValue comspec("COMSPEC", "");
  EXPECT_EQ(CommandInterpreter(), "/bin/sh");
}

TEST_F(RunProgramTest, MissingInterpreterRunsNothingAndCarriesOn) {
  EnvironmentValue comspec("COMSPEC", "/nonexistent/command.com");
  MakeMarkerProgram("MAPA.EXE");
  RunProgram("MAPA.EXE");
  EXPECT_EQ(NamesIn("."), std::set<std::string>{"MAPA.EXE"});
}

TEST_F(RunProgramTest, KeysWaitingWhenTheChildEndsAreDropped) {
  EnvironmentValue comspec("COMSPEC", nullptr);
  MakeMarkerProgram("MAPA.EXE");
  PushKeyCodes("ab");
  ASSERT_TRUE(KeyPressed());
  RunProgram("MAPA.EXE");
  EXPECT_FALSE(KeyPressed());
}

volatile std::sig_atomic_t interrupts = 0;
void CountInterrupt(int) { interrupts = interrupts + 1; }

TEST_F(RunProgramTest, CtrlCWhileTheChildRunsDoesNotEndTheProgram) {
  EnvironmentValue comspec("COMSPEC", nullptr);
  EnvironmentValue pid("TRAK_TEST_PID", std::to_string(getpid()).c_str());
  struct sigaction counting {}, previous {};
  counting.sa_handler = CountInterrupt;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &counting, &previous), 0);

  WriteBytes("MAPA.EXE", "kill -INT \"$TRAK_TEST_PID\"\necho done > RAN\n");
  ASSERT_EQ(chmod("MAPA.EXE", 0755), 0);
  interrupts = 0;
  ClearScreenChanged();
  RunProgram("MAPA.EXE");
  EXPECT_EQ(ReadBytes("RAN"), "done\n");
  EXPECT_EQ(interrupts, 0) << "the parent took the interrupt while the child ran";
  EXPECT_TRUE(ScreenChanged()) << "the child may have painted: the screen must be shown again";

  raise(SIGINT);  // the program's own handling is back
  EXPECT_EQ(interrupts, 1);
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace
