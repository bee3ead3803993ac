// The help page (F1, H): the keys and the mouse, the icons, and when the
// program file was built.
#pragma once

// Draws the framed page over the middle of the screen and waits for one
// key code; then the whole screen is redrawn. A missing program file ends
// the editor with a fatal error.
void ShowHelp();
