// The input of headless mode (TRAK_HEADLESS=1): a script of input events read
// from the file named by TRAK_SCRIPT (no variable: an empty script). Tests
// and renders without a display drive the real programs with it.
//
// The script is line based; # starts a comment, blank lines are skipped,
// command words and key names are not case-sensitive (single characters are):
//
//   key NAME        one key press, as the window would give it: through the
//                   same code table, and for a printable key also its typed
//                   character. NAME is F1..F12, Enter, Esc, Tab, Backspace,
//                   Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
//                   Del, KpEnter, Kp+, Kp-, Kp*, Kp/, or one printable ASCII
//                   character as a US keyboard types it ("a", "A" = Shift+a,
//                   "!" = Shift+1). Prefixes hold modifiers for this key only:
//                   ctrl+x, alt+F4, shift+Tab, ctrl+alt+Del. Keys held by
//                   `hold` count too. F11 and F12 are the window's own keys and
//                   give no code.
//   keys A B C      several keys in the same poll, as if typed during a busy
//                   moment (each token as for `key`)
//   text "..."      typed text, one character a poll; UTF-8, stored as code
//                   page 437 (characters without a byte there are lost); \" and
//                   \\ stand for " and \. Ignored while Ctrl or Alt is held.
//   hold M...       keeps modifiers down: lshift, rshift, ctrl, alt
//   release M...    lets them go
//   move DX DY      relative mouse motion in mickeys
//   down B, up B    a mouse button: left, right, middle
//   click B         the button pressed and let go within one poll (a quick
//                   click, a touchpad tap)
//   wait MS         the next line comes no sooner than MS virtual milliseconds
//                   later (the program runs meanwhile)
//   shot PATH.png   saves the screen as it stands now (screen_png.h)
//   frames          writes "headless: N frames shown" to standard error: the
//                   frames the pacing has shown so far (poll.h), so a test
//                   can tell that an idle program shows none
//   close           the window's close button: the program's close keys, or
//                   its end where closing ends it (key_buffer.h)
//
// Each poll of the program (poll.h) carries out one line. A key, keys, text
// or close line waits until the program has read every key before it, so a
// script types as a patient user does and no key is lost to a program that
// empties the buffer after a command; `keys` is the way to type ahead. Lines
// that are not keys do not wait: a `shot`, `move` or `hold` right after a key
// happens before the program has read that key, so put a `wait` between when
// the program should act first. When the script has run out, the program has
// one virtual second to finish what the last line started; when it then
// polls with no key left to read (or 60 virtual seconds after the end, if it
// never reads them), the program ends with exit code 3 after "headless: the
// input script has ended" on standard error, so a test never hangs on a
// program that waits for more input.
#pragma once

#include <string>

constexpr const char* kScriptVariable = "TRAK_SCRIPT";
constexpr int kScriptEndedExitCode = 3;

// Reads and checks the whole script. False with one line naming the file, the
// line and what is wrong.
bool LoadHeadlessScript(std::string* whyNot);
// Parses script text (for LoadHeadlessScript and tests); source names it in
// messages.
bool ParseHeadlessScript(const std::string& text, const std::string& source, std::string* whyNot);
// Carries out the next line when it is due; ends the program when the script
// has run out.
void RunScriptStep();
