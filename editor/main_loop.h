// The editor's polling loop: keys, mouse, cursor, route and status line.
#pragma once

// Runs passes until a pass ends with quitRequested set.
void MainLoop();

// One drawing pass, for a pass in which the cursor moved or a button is
// held: the box under the old cursor put back, the track step drawn, the box
// under the new cursor saved, the cursor and the magnifier drawn, the
// segment appended, the colour under the cursor read, the buttons acted on
// and the status line rebuilt.
void DrawingPass();
