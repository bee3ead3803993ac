// What a signal that ends the program leaves behind: nothing of ours. When
// SIGINT, SIGTERM, SIGHUP or SIGQUIT (or, where a tool asks for it, any
// ending signal) ends the program, the child program that is running (a
// background picture program) is ended and waited for first, so it cannot
// make a file again, and then the files registered here are removed. The
// signal then ends the program as it would have without us. SIGINT and
// SIGQUIT that come while a child runs wait until it has ended.
//
// The handler is put in place only for signals whose handling is still the
// default: a signal the program was started with ignored (nohup) stays
// ignored, and a handler someone else set stays theirs.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

// Puts the handler in place (once; later calls do nothing).
void InstallSignalCleanup();
// The same for every signal whose default action ends the process and that a
// program may catch (SIGPIPE, SIGUSR1, SIGSEGV, the real-time signals ...),
// SIGXFSZ apart: for a tool that only writes files (the picture maker), so
// that no way of ending it leaves one behind. Called before any file is
// registered.
void InstallSignalCleanupOnEveryEndingSignal();

// Registers a file to remove when an ending signal arrives. Returns the slot
// to forget it by, or -1 when every slot is taken (then the file is left to
// the clean-up of leftovers at the next start). The path is kept whole, at
// any length. Installs the handler.
int RemoveOnEndingSignal(const std::string& path);
// The file is no longer ours to remove (it was removed or renamed). -1 is
// accepted and does nothing.
void ForgetRemovalOnSignal(int slot);

// The same for a folder of our own that fills with files while the program
// runs (the renderer's frames): an ending signal removes every entry in it
// that is not a folder, then the folder. Slots of their own, forgotten the
// same way with ForgetFolderRemovalOnSignal.
int RemoveFolderOnEndingSignal(const std::string& path);
void ForgetFolderRemovalOnSignal(int slot);

// The child program that runs now, 0 when none does. The handler kills it
// (SIGKILL) and reaps it before it removes the files. Clear it before the
// child is reaped, so the number is never that of another process.
void SetRunningChild(pid_t child);

// The program takes SIGINT, SIGTERM, SIGHUP and SIGQUIT in its own time: the
// handler only records the signal (and ends a running child at once on
// SIGTERM or SIGHUP), and ActOnPendingEndingSignal, called from the program's
// poll, calls `before` with it (to keep unsaved work) and then ends the
// program as the signal would have. A second signal before that ends it at
// once. Installs the handler.
void EndingSignalsWaitForThePoll(void (*before)(int signalNumber));
// Acts on a signal recorded while a child ran (SIGINT and SIGQUIT wait for
// its end, in every program: the terminal gave them to the child too) or
// recorded for the poll; does nothing when none is, or while a child runs.
void ActOnPendingEndingSignal();

// The ending signals blocked for the calling thread while a file is made and
// registered, so none arrives between the two; put back when it goes.
struct EndingSignalsHeld {
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  sigset_t previous;
};

// A write beyond the file-size limit (RLIMIT_FSIZE) fails with EFBIG, which
// the writer reports, instead of SIGXFSZ ending the program mid-write.
void WritesPastTheSizeLimitFail();
