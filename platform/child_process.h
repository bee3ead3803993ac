// Running a child program and waiting for it, as DOS's exec service did: the
// child shares the current directory, the environment (and so TRAK_SCREEN,
// through which it paints the screen) and the terminal.
#pragma once

#include <string>
#include <vector>

// Starts the program `arguments[0]` (searched in PATH when it holds no '/')
// with exactly these arguments, no shell in between, and waits until it ends.
// While the parent waits it ignores Ctrl-C and Ctrl-\ at the terminal, which
// go to the child; the child starts with the default signal handling. An
// ending signal the program takes meanwhile (SIGTERM, SIGHUP) kills the child
// and waits for it before the program's files are removed (signal_cleanup.h).
// Returns the child's exit status, 128 + the signal that ended it, or -1 when
// it could not be started.
int RunChildAndWait(const std::vector<std::string>& arguments);
