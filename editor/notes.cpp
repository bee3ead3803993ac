#include "editor/notes.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/text_fields.h"
#include "support/shared/cursor_box.h"
#include "support/shared/message_bar.h"

void PlaceNote() {
  if (trip.noteCount >= kMaxNotes) {
    ShowMessage("Viac ako 50 poznamok sa uz nezmesti...");
    return;
  }
  ShowMessage("Napis text,  ENTER - dalsi riadok,   ESC - koniec vkladania");
  // The cursor goes, so the note is written onto the clean picture.
  RestoreUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  const std::string typed = EditNoteText(editor.cursorX, editor.cursorY, editor.currentColour);
  if (typed.size() < 2) {
    ShowMessage("Poznamka neplatna...");
    return;
  }
  // The box under the cursor now holds the note's first characters, so the
  // next cursor move does not wipe them.
  SaveUnderCursor(editor.cursorX, editor.cursorY, editor.cursorImage);
  Note& note = trip.notes[++trip.noteCount];
  note.x = editor.cursorX;
  note.y = editor.cursorY;
  note.colour = editor.currentColour;
  note.text = typed;
  note.anchor = trip.segmentCount;
  ShowMessage("Poznamka vlozena:   X:" + std::to_string(note.x) + " Y:" + std::to_string(note.y) +
              " Farba:" + std::to_string(note.colour) + " Text: " + typed);
  editor.saved = false;
}
