/*
 * Draws the titles, then repeats the question until a new trip is set up or a load leaves a file
 * name in the trip. It ends by writing the probe pixels, so PictureCheck is only meaningful after
 * StartScreen has returned.
 */
#include "editor/start_screen.h"

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/load_command.h"
#include "editor/picture_chooser.h"
#include "editor/redraw.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "support/files/text_helpers.h"
#include "support/graphics/draw_helpers.h"
#include "support/input/keys.h"
#include "support/shared/icon.h"
#include "support/shared/message_bar.h"

namespace {

// Reads keys until Esc, L or N (upper-cased); the others are ignored.
uint8_t ReadChoice() {
  for (;;) {
    const uint8_t key = UpperCaseKey(ReadKey());
    if (key == kKeyEscape || key == 'L' || key == 'N') return key;
  }
}

// PictureChooser returns only with a chosen name, and the redraw runs the program of that name, so
// the name has to be stored first.
void NewTrip() {
  trip.fileName = "NONAME" + editor.fileExtension;
  trip.backgroundName = PictureChooser();
  RedrawScreen();
}

// Pixel 500 goes to row 0, the other four to row 100: the check reads row
// 100, where (500, 100) is left as the picture painted it. Deliberate.
void WriteProbePixels() {
  PutPixel(500, 0, 0);
  for (int k = 1; k <= 4; ++k) PutPixel(500 + k, 100, k);
}

}  // namespace

void StartScreen() {
  SetTextStyle(Font::SansSerif, kHorizontal, 10);
  SetColor(58);
  CentreText(360, "Editor Trakov");
  SetTextStyle(Font::Small, kHorizontal, 10);
  SetColor(215);
  CentreText(500, editor.versionTitle);
  DrawIcon(kIconFileA, 900, 100);
  DrawIcon(kIconFileB, 900, 150);
  // The large title fonts are dropped before the loop, so the list and messages that follow are
  // not drawn in them.
  SetTextStyle(Font::Default, kHorizontal, 1);
  for (;;) {
    ShowMessage(
        "Ak chces zacat s novym suborom, stlac N. Ak chces loadnut sejvnuty subor, stlac L.     [N - novy,  L - "
        "load]");
    const uint8_t choice = ReadChoice();
    if (choice == kKeyEscape) FatalError(kUserGaveUp);
    if (choice == 'N') {
      NewTrip();
      break;
    }
    LoadCommand();
    // An empty fileName means that nothing was loaded. The explanation then stays for 2.5 seconds
    // before the question replaces it.
    if (!trip.fileName.empty()) break;
    ShowMessage("Bud si stlacil ESC, alebo v adresary neexistuje ziadny subor na nacitanie...");
    Delay(2500);
  }
  WriteProbePixels();
}

void PictureCheck() {
  int matches = 0;
  // The probe wrote colours 1 to 4 at x = 501 to 504, so while those stand the result hangs on x =
  // 500. A picture with colour 7 there gives four matches and passes; colour 0 gives five and ends
  // the program unless Alt is held.
  for (int k = 0; k <= 4; ++k) matches += GetPixel(500 + k, 100) == k ? 1 : 0;
  if (matches == 5 && !AltDown()) FatalError("malo zakladnej pamete, treba uvolnit viacej, potom uvidim...");
}
