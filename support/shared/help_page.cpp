/*
 * Turns a program file's directory entry into a stamp text and draws the fixed parts of a help
 * page, the nested frames and the foot. The foot takes the stamp as a ready string, so the
 * directory search, which can end the program, stays apart from the drawing. Columns in the foot
 * follow the screen width, while its rows are fixed numbers.
 */
#include "support/shared/help_page.h"

#include <vector>

#include "platform/dos_directory.h"
#include "platform/draw.h"
#include "platform/program_exit.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/icon.h"
#include "support/shared/weekday.h"

std::string BuildStampLine(const std::string& programFileName) {
  std::vector<DirectoryEntry> found = FindFiles(programFileName, kAttrAll);
  if (found.empty()) FatalError("chyba pri " + programFileName);
  const DirectoryEntry& file = found.front();
  return std::string("  ") + WeekdayNames[WeekdayOf(file.year, file.month, file.day)] + " - " +
         std::to_string(file.day) + "." + std::to_string(file.month) + "." + std::to_string(file.year) + "  " +
         std::to_string(file.hour) + ":" + TwoDigits(static_cast<uint16_t>(file.minute)) + ":" +
         TwoDigits(static_cast<uint16_t>(file.second));
}

void DrawHelpFrame() {
  const int maxY = GetMaxY();
  CentredFrame(202, 98, maxY - 98, 255, kNormalWidth, 0);
  CentredFrame(200, 100, maxY - 100, 0, kThickWidth, -1);
  CentredFrame(197, 103, maxY - 103, 253, kThickWidth, -1);
}

void DrawHelpFoot(const std::string& stampLine, const std::string& iconFileA, const std::string& iconFileB) {
  // With GetMaxX() 1023 the integer division gives 511: text starts at 341, and the 60-pixel icons
  // at 441 and 521 leave 20 pixels between them.
  const int middle = GetMaxX() / 2;
  OutTextXY(middle - 170, 640, "Naposledy kompilovane:");
  OutTextXY(middle - 170, 650, stampLine);
  DrawIcon(iconFileA, middle - 70, 540);
  DrawIcon(iconFileB, middle + 10, 540);
}
