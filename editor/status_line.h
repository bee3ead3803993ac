// The status line at the top of the editor's screen: the live values.
#pragma once

// Clears the line and writes every field, and sets the default text style
// (the 8 x 8 font at size 1) that all later text relies on.
void StatusLine();
