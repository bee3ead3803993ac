/*
 * Empties the trip in memory once the user agrees; a no returns before anything but the message
 * bar has changed.
 */
#include "editor/new_command.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/redraw.h"
#include "support/shared/message_bar.h"
#include "support/shared/yes_no.h"
#include "support/trip/trip_document.h"

void NewCommand() {
  const std::string state = editor.saved ? "/subor bol ulozeny/" : "/subor este nebol ulozeny/";
  ShowMessage("Vynulovat vsetky hodnoty v " + trip.fileName.str() + ", " + state + "?     " + kYesNoChoices);
  if (!AskYesNo()) {
    ShowMessage("Ale ja som to uz vymazal, nevadi?...... (vtip)");
    return;
  }
  ResetTrip(trip);
  // The redraw shows the emptied trip and leaves the message bar empty, so the closing message has
  // to follow it.
  RedrawScreen();
  ShowMessage("No, dorbe, zacinas znovu na cistom stole");
}
