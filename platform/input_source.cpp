/*
 * Routes opening, closing and polling to either the window or the headless script; scriptOpen, set
 * only after the clock has started and the script has loaded, makes PumpInput run script lines
 * instead of window events.
 */
#include "platform/input_source.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless_script.h"
#include "platform/run_mode.h"

namespace {

bool scriptOpen = false;

}  // namespace

bool OpenDisplay(const std::string& title, std::string* whyNot) {
  if (DisplayIsOpen()) return true;
  if (!HeadlessMode()) return OpenWindow(title, whyNot);
  if (!StartVirtualClock(whyNot) || !LoadHeadlessScript(whyNot)) return false;
  scriptOpen = true;
  return true;
}

void CloseDisplay() {
  scriptOpen = false;
  CloseWindow();
}

bool DisplayIsOpen() { return scriptOpen || WindowIsOpen(); }

void PumpInput() {
  if (scriptOpen) {
    RunScriptStep();
  } else {
    PumpWindowEvents();
  }
}
