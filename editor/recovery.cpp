/*
 * Registers a writer that runs when an ending signal is taken up and stores an unsaved trip under
 * the first free RECOV name. The outcome goes to standard error; a trip already saved causes
 * neither a file nor a line.
 */
#include "editor/recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "editor/editor_state.h"
#include "platform/signal_cleanup.h"
#include "support/trip/trip_file.h"

namespace {

constexpr int kMostRecoveryFiles = 999;

std::string RecoveryName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "RECOV%03d.TRP", number);
  return name;
}

bool NameIsFree(const std::string& name) {
  // lstat looks at the name itself, so a dangling symbolic link counts as taken. So does a name
  // whose lookup fails for a reason other than ENOENT.
  struct stat info {};
  return lstat(name.c_str(), &info) != 0 && errno == ENOENT;
}

// Runs in the editor's own time (the poll), never in the signal handler.
void WriteRecoveryTrip(int signalNumber) {
  if (editor.saved) return;
  // The abbreviation comes without its prefix ("TERM"), and is null for an unknown signal number.
  const char* signalName = sigabbrev_np(signalNumber);
  const std::string ending = std::string("ended by SIG") + (signalName != nullptr ? signalName : "?");
  // Stays 0 when every name was taken and no write was tried, which selects the last message
  // below.
  int failure = 0;
  for (int number = 1; number <= kMostRecoveryFiles; ++number) {
    const std::string name = RecoveryName(number);
    if (!NameIsFree(name)) continue;
    errno = 0;
    if (WriteNewTripFile(trip, name)) {
      std::fprintf(stderr, "%s: %s, the unsaved trip is kept in %s\n", program_invocation_short_name,
                   ending.c_str(), name.c_str());
      return;
    }
    // Copied at once, because the lstat in NameIsFree can overwrite errno.
    failure = errno;
    // Another program took the name meanwhile: the next one is tried.
    if (NameIsFree(name)) break;
  }
  std::fprintf(stderr, "%s: %s, the unsaved trip could not be kept: %s\n", program_invocation_short_name,
               ending.c_str(), failure != 0 ? std::strerror(failure) : "no RECOV*.TRP name is free");
}

}  // namespace

void KeepUnsavedWorkOnEndingSignals() { EndingSignalsWaitForThePoll(WriteRecoveryTrip); }
