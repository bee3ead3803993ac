// The editor's polling loop: keys, mouse, cursor, route and status line.
#pragma once

// Runs passes until a pass ends with quitRequested set.
void MainLoop();
