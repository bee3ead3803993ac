#include "editor/save_trip.h"

#include <cstdint>

#include "editor/editor_state.h"
#include "support/files/file_helpers.h"
#include "support/shared/message_bar.h"
#include "support/trip/trip_file.h"

namespace {

// The size the last written file had right after the write, for the
// messages; -1 when none was found.
int32_t savedSize = -1;

}  // namespace

std::string SavedSizeMessage() { return trip.fileName.str() + " ulozeny, jeho velkost = " + SizeText(savedSize); }

std::string SaveFailedMessage() { return "Subor " + trip.fileName.str() + " sa nepodarilo ulozit!"; }

bool SaveTrip() {
  ShowMessage("Uklada sa " + trip.fileName.str());
  // The editor once reported any write as done, with whatever size the file
  // then had; a write that failed is now said so and leaves `saved` alone.
  if (!WriteTripFile(trip, trip.fileName)) {
    ShowMessage(SaveFailedMessage());
    return false;
  }
  savedSize = FileSizeOf(trip.fileName);
  ShowMessage(SavedSizeMessage());
  editor.saved = true;
  return true;
}

void QuickSave() { SaveTrip(); }
