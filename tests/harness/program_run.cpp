/*
 * Starts a program as a child process, collects what it prints and records how it ended.
 * RunHeadless stores the script and goes through RunProgramIn to RunProgramWithArguments, which
 * does the forking, reading and waiting. The argument and environment lists are built before the
 * fork. The parent then reads both pipes until they close or the time is up, and reaps the child
 * last.
 */
#include "tests/harness/program_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The environment of the tests with the settings applied, as execve wants it.
std::vector<std::string> ChangedEnvironment(const std::vector<EnvSetting>& env) {
  // Keyed by name, so a setting replaces the inherited variable and a later setting of the same
  // name replaces an earlier one.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const EnvSetting& setting : env) {
    if (setting.value) {
      variables[setting.name] = *setting.value;
    } else {
      variables.erase(setting.name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// Reads what is there from fd into text; false at the end of the stream.
bool Drain(int fd, std::string& text) {
  char chunk[65536];
  ssize_t count = read(fd, chunk, sizeof chunk);
  if (count > 0) {
    text.append(chunk, static_cast<std::size_t>(count));
    return true;
  }
  // A count of 0 is the end of the stream; an interrupted or empty read leaves it open for the
  // next poll.
  return count < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

fs::path ProgramFolder() { return TRAK_PROGRAM_DIR; }

// Members are initialised in the order the header declares them, so temp exists before root and
// path are built from it.
TestFolder::TestFolder() : root(temp.path), path(root / "TRAK") {
  fs::copy(ProgramFolder(), path, fs::copy_options::recursive);
}

std::vector<std::string> ProgramRun::OutLines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    // A last line without a newline still counts, while a final newline adds no empty line:
    // "a\nb\n" gives two lines.
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ProgramRun RunProgramIn(const fs::path& folder, const std::string& program, const std::vector<EnvSetting>& env,
                        int hangGuardSeconds) {
  return RunProgramWithArguments(folder, program, {}, env, hangGuardSeconds);
}

ProgramRun RunProgramWithArguments(const fs::path& folder, const std::string& program,
                                   const std::vector<std::string>& arguments, const std::vector<EnvSetting>& env,
                                   int hangGuardSeconds) {
  ProgramRun run;
  // execve searches no PATH, so a bare name needs "./"; it is resolved after the chdir, and so
  // inside folder.
  std::string executable = program.find('/') == std::string::npos ? "./" + program : program;
  std::vector<std::string> environment = ChangedEnvironment(env);
  std::vector<char*> envp;
  // envp and argv point into these strings, so environment and words must not change before
  // execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {fs::path(program).filename().string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string directory = folder.string();

  int outPipe[2], errPipe[2];
  // Close-on-exec shuts the pipe ends when the program starts; the dup2 copies below do not
  // inherit the flag and stay open.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    run.err = "cannot make pipes";
    return run;
  }
  pid_t child = fork();
  if (child == 0) {
    // Its own process group, so the hang guard also ends what it started.
    setpgid(0, 0);
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(executable.c_str(), argv.data(), envp.data());
    static const char kCannot[] = "cannot start the program\n";
    ssize_t ignored = write(STDERR_FILENO, kCannot, sizeof kCannot - 1);
    (void)ignored;
    // _exit runs none of the exit handlers and flushes none of the stdio buffers that fork copied
    // from the test process.
    _exit(127);
  }
  // While the parent held a write end open, the reads below would never reach the end of the
  // stream.
  close(outPipe[1]);
  close(errPipe[1]);
  if (child < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    run.err = "cannot fork";
    return run;
  }

  auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(hangGuardSeconds);
  pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int openStreams = 2;
  while (openStreams > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.hung = true;
      break;
    }
    // Both pipes are watched together, so the child cannot block on a full one while the parent
    // waits on the other.
    if (poll(streams, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, because a closed pipe may report POLLHUP without POLLIN. A closed stream
      // has fd -1, which poll skips.
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      if (!Drain(streams[i].fd, *texts[i])) {
        close(streams[i].fd);
        streams[i].fd = -1;
        --openStreams;
      }
    }
  }
  // The negative number addresses the whole process group that the child made with setpgid.
  if (run.hung) kill(-child, SIGKILL);
  for (pollfd& stream : streams)
    if (stream.fd >= 0) close(stream.fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A hung run keeps exit code -1 even if the child itself had already exited and only its output
  // stayed open.
  if (WIFEXITED(status) && !run.hung) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

ProgramRun RunHeadless(const TestFolder& folder, const std::string& program, const std::string& script,
                       const std::vector<EnvSetting>& env, int hangGuardSeconds) {
  // The script lies beside the folder, so no listing in it ever shows it.
  static int scriptNumber = 0;
  fs::path scriptPath = folder.root / ("input-" + std::to_string(++scriptNumber) + ".script");
  std::ofstream(scriptPath, std::ios::binary) << script;
  std::vector<EnvSetting> settings = {{"TRAK_HEADLESS", "1"}, {"TRAK_SCRIPT", scriptPath.string()}};
  // The caller's settings come last, so they override the two above.
  settings.insert(settings.end(), env.begin(), env.end());
  return RunProgramIn(folder.path, program, settings, hangGuardSeconds);
}
