/*
 * Binds the shared trip chooser to the editor's trip and redraw.
 */
#include "editor/load_command.h"

#include "editor/editor_state.h"
#include "editor/redraw.h"
#include "support/shared/file_chooser.h"

void LoadCommand() { LoadTrip(TripList::Editor, trip, RedrawScreen); }
