/*
 * Paints what surrounds the replay, straight from the globals player and trip. PlayerRedraw lays
 * the background picture down first and DrawOverPicture adds title, details and, with the panel
 * on, borders and icons. The playback's steps refresh the status line on their own, without a
 * redraw. The help page covers the screen and therefore ends in a full PlayerRedraw.
 */
#include "player/player_screens.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/draw.h"
#include "platform/keyboard.h"
#include "player/player_state.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/background.h"
#include "support/shared/help_page.h"
#include "support/shared/icon.h"
#include "support/shared/message_bar.h"
#include "support/shared/title_line.h"
#include "support/shared/weekday.h"

namespace {

// Padding to five characters keeps the column steady: 1 becomes " 1.00" and -0.5 becomes "-0.50".
std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return PadLeft(text, 5);
}

// 100 x element / count rounded to the nearest whole number, halves up; a
// track without elements has made no progress.
std::string ProgressText() {
  // Element 1 of 8 is 12.5 percent; adding 0.5 and taking the floor gives 13. The 100.0 makes the
  // product a double, so a long track cannot overflow it.
  const int32_t count = LastElement();
  const double percent = count > 0 ? 100.0 * player.currentElement / count : 0.0;
  return PadLeft(std::to_string(static_cast<long long>(std::floor(percent + 0.5))), 3);
}

void DrawBorders() {
  const int maxX = player.maxX;
  const int maxY = player.maxY;
  FillBox(0, 0, 10, maxY, 0);
  FillBox(0, 0, maxX, 15, 0);
  FillBox(maxX - 15, 0, maxX, maxY, 0);
  FillBox(0, maxY - 10, maxX, maxY, 0);
}

}  // namespace

void PlayerRedraw() {
  RunBackground(trip.backgroundName);
  DrawOverPicture();
}

// Must run after the picture is painted, which would cover all of this. Setting boxStale makes the
// next DrawStep save a fresh box under the marker; restoring the old one would stamp pixels from
// before the repaint onto the new screen.
void DrawOverPicture() {
  TitleLine(player.versionTitle);
  DetailsPanel();
  if (player.panelOn) DrawPanelFurniture();
  player.boxStale = true;
}

void DrawPanelFurniture() {
  DrawBorders();
  DrawIcon(kPlayerIconFileA, 870, 715);
  DrawIcon(kPlayerIconFileB, 940, 715);
}

void DetailsPanel() {
  SetColor(55);
  const TripDate& date = trip.tripDate;
  TextOnBackground(10, 50, 1, "Km   : " + std::to_string(trip.distanceKm));
  TextOnBackground(10, 60, 1, "Datum: " + DateWithWeekday(date.year, date.month, date.day));
  TextOnBackground(10, 30, 1, "Popis: " + trip.description.str());
  TextOnBackground(10, 40, 1, "Text : " + trip.text.str());
}

void PlaybackStatusLine() {
  if (!player.panelOn) return;
  // Clears the strip first, since shorter values would leave characters of the previous text
  // standing.
  FillBox(0, 0, player.maxX - 50, 17, 0);
  SetColor(255);
  OutTextXY(10, 10, "X:" + PadLeft(std::to_string(player.markerX), 3));
  OutTextXY(60, 10, "Y:" + PadLeft(std::to_string(player.markerY), 3));
  OutTextXY(110, 10, "Cislo:" + std::to_string(player.currentElement) + "/" + std::to_string(trip.segmentCount));
  OutTextXY(230, 10, "Progress:" + ProgressText() + "%");
  OutTextXY(360, 10, "Step:" + TwoDecimals(player.speed));
  OutTextXY(460, 10, "POM:" + TwoDecimals(player.stepAccumulator));
  SetColor(237);
  OutTextXY(750, 10, "File_Name:" + trip.fileName.str());
}

void PlayerHelp() {
  ShowMessage(kHelpOpenMessage);
  const std::string stamp = BuildStampLine(player.programFileName);
  DrawHelpFrame();
  SetColor(255);
  CentreText(120, "F10, Alt-X, Ctrl-Q - ukoncit program");
  DrawHelpFoot(stamp, kPlayerIconFileA, kPlayerIconFileB);
  // One keystroke closes the page and does nothing else; the second code of
  // an extended key is dropped by the key dispatcher.
  ReadKey();
  // The redraw brings back no track line or marker; the walk draws those again from its next step.
  // The closing message comes after it so that the repaint cannot wipe it out.
  PlayerRedraw();
  ShowMessage(kHelpClosedMessage);
}
