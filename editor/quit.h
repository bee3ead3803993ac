// The quit request (F10, Alt-X, Ctrl-Q, and closing the window).
#pragma once

// Ends the editor after this pass of the main loop. Unsaved work is first
// offered for saving: the save dialog opens, and the editor ends whatever the
// user does there (save, keep the old file, Esc), except when the file could
// not be written: then the editor goes on, so the work is not lost. Saved
// work is asked about (ConfirmQuit); no goes on editing.
void QuitCommand();

// Ctrl-F10: ends the editor after this pass, with no question and no save.
void QuitAtOnce();
