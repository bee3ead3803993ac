/*
 * Defines the editor's two globals and sets their starting values.
 */
#include "editor/editor_state.h"

#include "support/shared/cursor_box.h"

EditorState editor;
TripDocument trip;

void InitEditorState() {
  // The fresh state wipes every field, so this must precede the assignments below.
  editor = EditorState{};
  editor.maxX = static_cast<int16_t>(GetMaxX());
  editor.maxY = static_cast<int16_t>(GetMaxY());
  editor.cursorX = editor.maxX / 2;
  editor.cursorY = editor.maxY / 2;
  editor.prevX = editor.cursorX;
  editor.prevY = editor.cursorY;
  editor.colourUnderCursor = editor.currentColour;
  editor.cursorImage = AllocateCursorImage();
  trip.fileName = "";
  trip.backgroundName = "";
}
