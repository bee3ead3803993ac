/*
 * Writes the bottom title line, the shadow before the title so that the title lies on top where
 * they overlap.
 */
#include "support/shared/title_line.h"

#include "platform/draw.h"
#include "support/graphics/draw_helpers.h"

void TitleLine(const std::string& versionTitle) {
  SetColor(47);
  CentreText(741, versionTitle);
  SetColor(254);
  CentreText(740, versionTitle);
  SetColor(233);
  OutTextXY(20, 745, "F1 - Help");
  OutTextXY(21, 746, "F1 - Help");
}
