// Unsaved work outlives a signal that ends the editor (a closed terminal, a
// logout, kill, Ctrl-C): before the signal ends it, the trip is written to a
// trip file of its own in the current folder, RECOV001.TRP or the first such
// name that is free, which both programs list like any other trip.
#pragma once

// From now on SIGINT, SIGTERM, SIGHUP and SIGQUIT end the editor between two
// of its steps, after the unsaved trip (if any) is written; the file's name
// is said in one line on standard error.
void KeepUnsavedWorkOnEndingSignals();
