// Running a child program and waiting for it, as DOS's exec service did: the
// child shares the current directory, the environment (and so TRAK_SCREEN,
// through which it paints the screen) and the terminal.
#pragma once

#include <spawn.h>
#include <string>
#include <vector>

// Starts the program `arguments[0]` (searched in PATH when it holds no '/')
// with exactly these arguments, no shell in between, and waits until it ends.
// The child starts with the default signal handling. Ctrl-C and Ctrl-\ (SIGINT,
// SIGQUIT) that come while it runs are kept until it has ended, and then
// acted on; SIGTERM and SIGHUP kill the child at once (signal_cleanup.h).
// Returns the child's exit status, 128 + the signal that ended it, or -1 when
// it could not be started.
int RunChildAndWait(const std::vector<std::string>& arguments);

// Sets up spawn attributes (initialised by the caller) so that the child
// starts with the default handling of every signal and none blocked,
// whatever the program has set up for itself.
void StartChildWithDefaultSignals(posix_spawnattr_t* attributes);
