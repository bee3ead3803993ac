#include "editor/help.h"

#include "editor/editor_state.h"
#include "editor/redraw.h"
#include "platform/draw.h"
#include "platform/keyboard.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/help_page.h"
#include "support/shared/message_bar.h"

namespace {

// Line i of the keyboard section stands at y 200 + 10 i, of the mouse
// section at y 450 + 10 i; an empty line writes nothing.
const char* const kKeyboardLines[] = {
    "F1,H - Help (tato obrazovka)",
    "F2,S - Save, ulozit data do suboru",
    "F3,L - Load, nacitat subor",
    "F4,N - New, vynulovat hodnoty",
    "F6 - QuickSave, ulozit bez reptania ",
    "F10, Alt-X, Ctrl-Q - ukoncit program",
    "",
    "W - vlozenie poznamky na poziciu kurzora",
    "K - zadanie poctu kilometrov",
    "P - vlozenie popisu suboru, max 20 znakov",
    "T - poznamka k vyletu, 200 znakov",
    "D - zadanie datumu konania vyletu",
    "",
    "R - Redraw, znovuvykreslenie obrazovky",
    "Z - preview",
    "",
    "SPACE - kreslenie on/off",
    "TAB   - paleta on/off",
    "ENTER - zvolenie farby pod kurzorom",
    "",
    "ALT-0..9 - ulozenie farby do pozicie",
    "0..9 - vyvolanie farby z pozicie",
};

const char* const kMouseLines[] = {
    "LAVE TLACITKO - kreslenie on/off",
    "PRAVE TLACITKO - znehybnenie mysi on/off",
    "pohyb - pohyb kurzora",
};

constexpr char kUnderline[] = "-------------------";

template <std::size_t N>
void WriteSection(const char* const (&lines)[N], int top) {
  const int x = GetMaxX() / 2 - 170;
  for (std::size_t i = 1; i <= N; ++i)
    if (lines[i - 1][0] != '\0') OutTextXY(x, top + 10 * static_cast<int>(i), lines[i - 1]);
}

}  // namespace

void ShowHelp() {
  ShowMessage(kHelpOpenMessage);
  const std::string stamp = BuildStampLine(editor.programFileName);
  DrawHelpFrame();
  SetColor(255);
  CentreText(120, "Editor Trakov");
  CentreText(130, editor.versionTitle);
  CentreText(190, "Pouzitie klavesnice");
  CentreText(200, kUnderline);
  WriteSection(kKeyboardLines, 200);
  CentreText(440, "   Pouzitie mysi   ");
  CentreText(450, kUnderline);
  WriteSection(kMouseLines, 450);
  CentreText(510, "   Pecat kvality   ");
  CentreText(520, kUnderline);
  DrawHelpFoot(stamp, kIconFileA, kIconFileB);
  // One code: the rest of a two-code key is discarded by the key dispatcher,
  // so F1 closes the page without opening it again.
  ReadKey();
  RedrawScreen();
  ShowMessage(kHelpClosedMessage);
}
