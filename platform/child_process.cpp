#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/signal_cleanup.h"

extern char** environ;

void StartChildWithDefaultSignals(posix_spawnattr_t* attributes) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(attributes, &all);
  posix_spawnattr_setsigmask(attributes, &none);
  posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

int RunChildAndWait(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  StartChildWithDefaultSignals(&attributes);

  // An ending signal (SIGTERM, SIGHUP) that arrives while the child runs
  // ends the child before the screen file is removed; Ctrl-C and Ctrl-\,
  // which the terminal gives the child too, wait until it has ended. The
  // child's number is published before such a signal can be taken.
  InstallSignalCleanup();
  pid_t child = 0;
  int failed = 0;
  {
    EndingSignalsHeld held;
    failed = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    if (failed == 0) SetRunningChild(child);
  }
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return -1;

  // Waited for without reaping it, so its number stays its own until the
  // signal handler can no longer reach it; only then is it reaped.
  siginfo_t ended {};
  while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  SetRunningChild(0);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  ActOnPendingEndingSignal();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
