/*
 * Lets the background program paint first, as it would cover a corner box drawn earlier.
 */
#include "support/shared/background.h"

#include "platform/draw.h"
#include "support/files/run_program.h"
#include "support/graphics/draw_helpers.h"

void RunBackground(const std::string& backgroundName) {
  RunProgram(backgroundName);
  FillBox(GetMaxX() - 160, GetMaxY() - 60, GetMaxX(), GetMaxY(), 0);
}
