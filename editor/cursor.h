// The editor's cursor: the ring with its edge rulers and corner pointer, and
// the drawing area it is kept in.
#pragma once

// The ring at the cursor, the rulers moved from the previous cursor point to
// this one, and the corner pointer when the palette layout is on.
void DrawCursor();
// Keeps the cursor in x 22..1000, y 50..735, saying so on the message bar.
void ClampCursor();
