// The furniture the player draws around the replay: the whole-screen redraw,
// the trip's details, the status line of the playback's live values and the
// help page. All of it in the standing 8 x 8 text style.
#pragma once

// Runs the trip's background program (the whole picture), then the title
// line, the details and, with the panel on, the black borders and the icons.
// Draws no track, notes, marker or status line: the walk draws them again.
void PlayerRedraw();
// What the redraw draws over the picture: the title line, the details and,
// with the panel on, its furniture.
void DrawOverPicture();
// The panel's black borders and its two icons.
void DrawPanelFurniture();

// The description, text, distance and date at x 10, y 30 to 60, in colour 55
// on boxes of colour 1.
void DetailsPanel();

// With the panel on: marker position, element, progress, speed, accumulator
// and file name on a cleared strip at the top; nothing with the panel off.
void PlaybackStatusLine();

// The modal help page; a key closes it and the whole screen is redrawn.
void PlayerHelp();
