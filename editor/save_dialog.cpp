#include "editor/save_dialog.h"

#include "editor/editor_state.h"
#include "editor/redraw.h"
#include "editor/save_trip.h"
#include "editor/text_fields.h"
#include "support/files/file_helpers.h"
#include "support/files/text_helpers.h"
#include "support/shared/file_chooser.h"
#include "support/shared/message_bar.h"
#include "support/shared/yes_no.h"

namespace {

// The name a typed text saves under: without its extension, with the trip
// files' extension, a..z in capitals; nothing else is changed. It is cut to
// what fileName holds here, so the file asked about is the file written.
std::string NormalisedName(const std::string& typed) {
  const std::string name = UpperCase(StripExtension(typed) + editor.fileExtension);
  return name.substr(0, decltype(trip.fileName)::capacity);
}

SaveOutcome Cancel() {
  RedrawScreen();
  ShowMessage("?? ! @%3$&^ ?? hrrr pch!? - strachoput");
  return SaveOutcome::Cancelled;
}

}  // namespace

bool ConfirmOverwrite(const std::string& name) {
  ShowMessage("Subor " + name + " uz na disku je, prepisat? " + kYesNoChoices);
  return AskYesNo();
}

SaveOutcome SaveDialog() {
  ShowPassiveTripList();
  ShowMessage("Ulozit hodnoty do suboru (ESC - zrusit): ");
  const std::string name = NormalisedName(EditLine(370, 20, 253, trip.fileName));
  // Esc gives "ESC"; so does a typed esc, in any case and with any extension.
  if (name == NormalisedName(kEditLineCancel)) return Cancel();
  if (FileExists(name) && !ConfirmOverwrite(name)) return Cancel();

  const std::string previousName = trip.fileName;
  trip.fileName = name;
  const bool written = SaveTrip();
  const std::string report = written ? SavedSizeMessage() : SaveFailedMessage();
  if (!written) trip.fileName = previousName;
  RedrawScreen();
  ShowMessage(report);
  return written ? SaveOutcome::Saved : SaveOutcome::Failed;
}
