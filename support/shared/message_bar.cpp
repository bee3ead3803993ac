/*
 * Shows one message at a time, wiping the bar's rows 18 to 28 before each new text.
 */
#include "support/shared/message_bar.h"

#include "platform/draw.h"
#include "support/graphics/draw_helpers.h"

void ShowMessage(const std::string& text) {
  ClearMessage();
  SetColor(250);
  OutTextXY(5, 20, "--- " + text);
}

void ClearMessage() { FillBox(0, 18, GetMaxX(), 28, 0); }
