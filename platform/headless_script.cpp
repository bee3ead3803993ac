// The headless input script: parsing it into events and handing them to the
// keyboard and the mouse driver, one line a poll.
#include "platform/headless_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_count.h"
#include "platform/key_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/program_end.h"
#include "platform/screen_png.h"

namespace {

// Key and Keys share their parsing and running; only the number of names they accept differs. A
// new command needs a word in kCommands and a case in both ParseLine and RunLine.
enum class Command { Key, Keys, Text, Hold, Release, Move, Down, Up, Click, Wait, Shot, Frames, Close };

struct CommandName {
  const char* word;
  Command command;
};
constexpr CommandName kCommands[] = {
    {"key", Command::Key},   {"keys", Command::Keys},       {"text", Command::Text},
    {"hold", Command::Hold}, {"release", Command::Release}, {"move", Command::Move},
    {"down", Command::Down}, {"up", Command::Up},           {"click", Command::Click},
    {"wait", Command::Wait},
    {"shot", Command::Shot}, {"frames", Command::Frames}, {"close", Command::Close},
};

// Modifier bits of the script (not the BIOS bits).
constexpr int kLeftShift = 1;
// The two Shift keys have separate bits because SetModifiers takes them apart. The shift+ prefix
// and shifted characters use the left one.
constexpr int kRightShift = 2;
constexpr int kCtrl = 4;
constexpr int kAlt = 8;

struct ModifierName {
  const char* word;
  int bit;
};
constexpr ModifierName kModifiers[] = {{"lshift", kLeftShift}, {"rshift", kRightShift}, {"ctrl", kCtrl}, {"alt", kAlt}};

struct ButtonName {
  const char* word;
  int bit;
};
// Bits, so that several buttons can be down at once in ScriptRun::buttons. No button is 0, which
// ParseLine takes to mean that no name matched.
constexpr ButtonName kButtons[] = {{"left", 1}, {"right", 2}, {"middle", 4}};

struct KeyName {
  const char* word;
  KeyId key;
};
// Each name here is longer than one character, so it cannot hide a key of kCharacterKeys, which is
// looked up after this table.
constexpr KeyName kKeyNames[] = {
    {"F1", KeyId::F1},       {"F2", KeyId::F2},         {"F3", KeyId::F3},         {"F4", KeyId::F4},
    {"F5", KeyId::F5},       {"F6", KeyId::F6},         {"F7", KeyId::F7},         {"F8", KeyId::F8},
    {"F9", KeyId::F9},       {"F10", KeyId::F10},       {"F11", KeyId::F11},       {"F12", KeyId::F12},
    {"Enter", KeyId::Enter}, {"Esc", KeyId::Escape},    {"Tab", KeyId::Tab},       {"Backspace", KeyId::Backspace},
    {"Space", KeyId::Space}, {"Up", KeyId::Up},         {"Down", KeyId::Down},     {"Left", KeyId::Left},
    {"Right", KeyId::Right}, {"Home", KeyId::Home},     {"End", KeyId::End},       {"PgUp", KeyId::PageUp},
    {"PgDn", KeyId::PageDown}, {"Ins", KeyId::Insert},  {"Del", KeyId::Delete},    {"KpEnter", KeyId::KeypadEnter},
    {"Kp+", KeyId::KeypadPlus}, {"Kp-", KeyId::KeypadMinus}, {"Kp*", KeyId::KeypadMultiply},
    {"Kp/", KeyId::KeypadDivide},
};

// The printable keys of a US keyboard: the character each types without and
// with Shift.
struct CharacterKey {
  KeyId key;
  char plain;
  char shifted;
};
// Read in both directions: ParseKeyPress goes from a character to its key and Shift, PressKey from
// a key to the character it types. Space is here for PressKey; a script has to name it, because
// arguments are split at white space.
constexpr CharacterKey kCharacterKeys[] = {
    {KeyId::Digit1, '1', '!'}, {KeyId::Digit2, '2', '@'},  {KeyId::Digit3, '3', '#'},
    {KeyId::Digit4, '4', '$'}, {KeyId::Digit5, '5', '%'},  {KeyId::Digit6, '6', '^'},
    {KeyId::Digit7, '7', '&'}, {KeyId::Digit8, '8', '*'},  {KeyId::Digit9, '9', '('},
    {KeyId::Digit0, '0', ')'}, {KeyId::Minus, '-', '_'},   {KeyId::Equals, '=', '+'},
    {KeyId::Q, 'q', 'Q'},      {KeyId::W, 'w', 'W'},       {KeyId::E, 'e', 'E'},
    {KeyId::R, 'r', 'R'},      {KeyId::T, 't', 'T'},       {KeyId::Y, 'y', 'Y'},
    {KeyId::U, 'u', 'U'},      {KeyId::I, 'i', 'I'},       {KeyId::O, 'o', 'O'},
    {KeyId::P, 'p', 'P'},      {KeyId::LeftBracket, '[', '{'}, {KeyId::RightBracket, ']', '}'},
    {KeyId::A, 'a', 'A'},      {KeyId::S, 's', 'S'},       {KeyId::D, 'd', 'D'},
    {KeyId::F, 'f', 'F'},      {KeyId::G, 'g', 'G'},       {KeyId::H, 'h', 'H'},
    {KeyId::J, 'j', 'J'},      {KeyId::K, 'k', 'K'},       {KeyId::L, 'l', 'L'},
    {KeyId::Semicolon, ';', ':'}, {KeyId::Apostrophe, '\'', '"'}, {KeyId::Grave, '`', '~'},
    {KeyId::Backslash, '\\', '|'}, {KeyId::Z, 'z', 'Z'},   {KeyId::X, 'x', 'X'},
    {KeyId::C, 'c', 'C'},      {KeyId::V, 'v', 'V'},       {KeyId::B, 'b', 'B'},
    {KeyId::N, 'n', 'N'},      {KeyId::M, 'm', 'M'},       {KeyId::Comma, ',', '<'},
    {KeyId::Period, '.', '>'}, {KeyId::Slash, '/', '?'},   {KeyId::Space, ' ', ' '},
};

struct KeyPress {
  KeyId key = KeyId::None;
  int modifiers = 0;  // held for this key only
};

struct ScriptLine {
  // Counted from 1 with blank and comment lines included, so messages match the file.
  int number = 0;
  Command command = Command::Close;
  std::vector<KeyPress> keys;  // key, keys
  std::string text;            // text (UTF-8), shot (the path)
  int bits = 0;                // hold, release, down, up
  int first = 0;               // move DX, wait MS
  int second = 0;              // move DY
};

// The whole state of a run in one object, so that assigning a fresh ScriptRun resets the position,
// the waiting time, the held keys and the buttons together.
struct ScriptRun {
  std::vector<ScriptLine> lines;
  // Moves on only when RunLine reports the line done; equal to lines.size() once the script has
  // run out.
  std::size_t next = 0;
  std::size_t textAt = 0;     // the next character of a text line
  uint64_t dueAt = 0;         // virtual time before which no line runs
  int heldModifiers = 0;
  // The full set of buttons now down, since MouseButtonState is given the complete state and not a
  // change.
  int buttons = 0;
  bool ranOut = false;
  uint64_t ranOutAt = 0;
};

ScriptRun script;

// After the last line the program has a virtual second to finish what that
// line started (a key read, then the polls of its action) before the run ends;
// keys nobody reads do not keep it alive for ever.
constexpr uint64_t kRanOutGraceMicroseconds = 1'000'000;
constexpr uint64_t kUnreadKeysGraceMicroseconds = 60'000'000;

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Strips the modifier prefixes, then looks for a named key, then for a single character. When it
// returns false, press may already hold modifiers, so the caller must drop it.
bool ParseKeyPress(std::string token, KeyPress* press) {
  static const char* const kPrefixes[] = {"ctrl+", "alt+", "shift+"};
  static const int kPrefixBits[] = {kCtrl, kAlt, kLeftShift};
  bool stripped = true;
  // Repeats until a pass strips nothing, so the prefixes may come in any order. "shift+ctrl+x"
  // loses shift+ in the first pass and ctrl+ in the second, which leaves "x".
  while (stripped && token.size() > 1) {
    stripped = false;
    for (int i = 0; i < 3; ++i) {
      std::size_t length = std::strlen(kPrefixes[i]);
      // Something must remain after the prefix: "ctrl+" alone stays whole and fails as an unknown
      // key, while "ctrl++" becomes "+", the Equals key with Ctrl and Shift.
      if (token.size() > length && strncasecmp(token.c_str(), kPrefixes[i], length) == 0) {
        press->modifiers |= kPrefixBits[i];
        token.erase(0, length);
        stripped = true;
      }
    }
  }
  for (const KeyName& name : kKeyNames) {
    if (SameWord(token, name.word)) {
      press->key = name.key;
      return true;
    }
  }
  // Size is in bytes, so a character outside ASCII, which takes several in UTF-8, is refused.
  if (token.size() == 1) {
    for (const CharacterKey& character : kCharacterKeys) {
      if (token[0] == character.plain || token[0] == character.shifted) {
        press->key = character.key;
        // "A" gives key A with left Shift, "a" the same key without it. Space has the same
        // character in both columns and so gets no Shift.
        if (token[0] != character.plain) press->modifiers |= kLeftShift;
        return true;
      }
    }
  }
  return false;
}

// text "...": the quoted argument with \" and \\ undone.
bool ParseQuoted(const std::string& rest, std::string* text) {
  std::size_t at = rest.find_first_not_of(" \t");
  if (at == std::string::npos || rest[at] != '"') return false;
  for (++at; at < rest.size(); ++at) {
    char c = rest[at];
    // The first unescaped quote ends the text, and only blanks may follow it: "a" b is refused.
    if (c == '"') return rest.find_first_not_of(" \t", at + 1) == std::string::npos;
    // A backslash makes the next character literal whatever it is, so \n gives the letter n and
    // not a line break.
    if (c == '\\' && at + 1 < rest.size()) c = rest[++at];
    text->push_back(c);
  }
  // The line ended before a closing quote.
  return false;
}

bool ParseNumber(const std::string& token, int* value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise count against a good number.
  errno = 0;
  long number = std::strtol(token.c_str(), &end, 10);
  // An empty token needs its own test, because strtol then leaves end at the terminating zero as
  // after a good number. "12x" fails since end stops at the x. The limits keep the cast to int in
  // range.
  if (token.empty() || *end != '\0' || errno != 0 || number < -1000000000 || number > 1000000000) return false;
  *value = static_cast<int>(number);
  return true;
}

// One line into a ScriptLine; an empty *problem means it is good.
void ParseLine(const std::string& line, ScriptLine* parsed, std::string* problem) {
  // The caller passes a line that starts with its command word, a fresh ScriptLine and an empty
  // problem; wantArguments relies on the last.
  std::istringstream words(line);
  std::string word;
  words >> word;
  bool known = false;
  for (const CommandName& name : kCommands) {
    if (SameWord(word, name.word)) {
      parsed->command = name.command;
      known = true;
    }
  }
  if (!known) {
    *problem = "unknown command \"" + word + "\"";
    return;
  }
  std::vector<std::string> arguments;
  // Splitting at white space suits every command but text, which goes back to the raw line. It
  // also means that a shot path cannot contain a blank.
  for (std::string argument; words >> argument;) arguments.push_back(argument);
  auto wantArguments = [&](std::size_t count, const char* form) {
    if (arguments.size() != count) *problem = std::string("expected ") + form;
    return problem->empty();
  };
  switch (parsed->command) {
    case Command::Key:
    case Command::Keys:
      if (parsed->command == Command::Key && !wantArguments(1, "key NAME")) return;
      if (arguments.empty()) {
        *problem = "expected keys NAME NAME ...";
        return;
      }
      for (const std::string& argument : arguments) {
        // A new KeyPress for each token, so that a prefix on one key does not carry over to the
        // next.
        KeyPress press;
        if (!ParseKeyPress(argument, &press)) {
          *problem = "unknown key \"" + argument + "\"";
          return;
        }
        parsed->keys.push_back(press);
      }
      return;
    case Command::Text:
      // Takes the raw line from the first blank on, which keeps runs of blanks inside the quotes.
      // With no blank at all the rest is empty and ParseQuoted refuses it.
      if (!ParseQuoted(line.substr(line.find_first_of(" \t") == std::string::npos ? line.size()
                                                                                   : line.find_first_of(" \t")),
                       &parsed->text))
        *problem = "expected text \"...\"";
      return;
    case Command::Hold:
    case Command::Release:
      if (arguments.empty()) *problem = "expected lshift, rshift, ctrl or alt";
      for (const std::string& argument : arguments) {
        int bit = 0;
        for (const ModifierName& name : kModifiers)
          if (SameWord(argument, name.word)) bit = name.bit;
        if (bit == 0) *problem = "unknown modifier \"" + argument + "\" (lshift, rshift, ctrl, alt)";
        // Several names on a line add up: "hold ctrl alt" gives 4 | 8 = 12.
        parsed->bits |= bit;
      }
      return;
    case Command::Move:
      if (!wantArguments(2, "move DX DY")) return;
      if (!ParseNumber(arguments[0], &parsed->first) || !ParseNumber(arguments[1], &parsed->second))
        *problem = "expected move DX DY in whole mickeys";
      return;
    case Command::Down:
    case Command::Up:
    case Command::Click:
      if (!wantArguments(1, "a button: left, right or middle")) return;
      for (const ButtonName& name : kButtons)
        if (SameWord(arguments[0], name.word)) parsed->bits = name.bit;
      if (parsed->bits == 0) *problem = "unknown button \"" + arguments[0] + "\" (left, right, middle)";
      return;
    case Command::Wait:
      if (!wantArguments(1, "wait MS")) return;
      // Negative times are refused here because RunLine casts the value to an unsigned type.
      if (!ParseNumber(arguments[0], &parsed->first) || parsed->first < 0)
        *problem = "expected wait MS in whole milliseconds";
      return;
    case Command::Shot:
      if (!wantArguments(1, "shot PATH.png")) return;
      parsed->text = arguments[0];
      return;
    case Command::Frames:
      wantArguments(0, "frames with nothing after it");
      return;
    case Command::Close:
      wantArguments(0, "close with nothing after it");
      return;
  }
}

void ApplyModifiers(int bits) {
  SetModifiers((bits & kLeftShift) != 0, (bits & kRightShift) != 0, (bits & kCtrl) != 0, (bits & kAlt) != 0);
}

// A key press as the window gives it: the key with the modifiers of that
// moment, and for a printable key its character as typed text, which the
// keyboard ignores while Ctrl or Alt is held.
void PressKey(const KeyPress& press) {
  // The modifiers must be set before TextTyped, which looks at the keyboard's held state, not at
  // arguments, to drop characters typed under Ctrl or Alt.
  int bits = script.heldModifiers | press.modifiers;
  bool shift = (bits & (kLeftShift | kRightShift)) != 0;
  ApplyModifiers(bits);
  KeyDown(press.key, shift, (bits & kCtrl) != 0, (bits & kAlt) != 0);
  for (const CharacterKey& character : kCharacterKeys)
    if (character.key == press.key) TextTyped(std::string(1, shift ? character.shifted : character.plain));
  // Back to what hold lines keep down, so a prefix ends with its own key.
  ApplyModifiers(script.heldModifiers);
}

// The length of the UTF-8 character that starts at text[at].
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  // Counts the continuation bytes (binary 10xxxxxx) after the first byte, so C3 A9 has length 2.
  // The result is at least 1, so a text line moves on even through malformed UTF-8.
  std::size_t length = 1;
  while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
  return length;
}

// Keys are typed once the program has read those before them.
bool KeyBufferEmpty() { return KeystrokesWaiting() == 0; }

// Carries out the line; false when it must wait for room in the key buffer.
bool RunLine(const ScriptLine& line, uint64_t now) {
  switch (line.command) {
    case Command::Key:
    case Command::Keys:
      if (!KeyBufferEmpty()) return false;
      // The buffer is tested once for the whole line, not between its keys. It holds 15
      // keystrokes, so those beyond that in one keys line are lost.
      for (const KeyPress& press : line.keys) PressKey(press);
      return true;
    case Command::Text: {
      // An empty text is done at once, without waiting for the buffer.
      if (script.textAt >= line.text.size()) return true;
      if (!KeyBufferEmpty()) return false;
      std::size_t length = CharacterLength(line.text, script.textAt);
      TextTyped(line.text.substr(script.textAt, length));
      script.textAt += length;
      // True together with the last character: "hi" returns false after the h, with textAt at 1,
      // and true after the i.
      return script.textAt >= line.text.size();
    }
    case Command::Hold:
      script.heldModifiers |= line.bits;
      ApplyModifiers(script.heldModifiers);
      return true;
    case Command::Release:
      script.heldModifiers &= ~line.bits;
      ApplyModifiers(script.heldModifiers);
      return true;
    case Command::Move:
      MouseMotion(line.first, line.second);
      return true;
    case Command::Down:
      script.buttons |= line.bits;
      MouseButtonState(script.buttons);
      return true;
    case Command::Up:
      script.buttons &= ~line.bits;
      MouseButtonState(script.buttons);
      return true;
    case Command::Click:
      // Both states go out in one poll, so the program cannot poll between press and release. The
      // button ends up even if a down line was holding it.
      MouseButtonState(script.buttons | line.bits);
      MouseButtonState(script.buttons & ~line.bits);
      script.buttons &= ~line.bits;
      return true;
    case Command::Wait:
      // The wait line itself is done at once; RunScriptStep holds back the next one. At 2,000,000
      // microseconds, "wait 500" sets dueAt to 2,500,000. The cast comes before the
      // multiplication, which could overflow an int.
      script.dueAt = now + static_cast<uint64_t>(line.first) * 1000;
      return true;
    case Command::Shot:
      // A failed shot is reported but does not stop the script.
      if (!SaveScreenPng(line.text))
        std::fprintf(stderr, "headless: cannot save the shot %s (script line %d)\n", line.text.c_str(), line.number);
      return true;
    case Command::Frames:
      std::fprintf(stderr, "headless: %llu frames shown\n", static_cast<unsigned long long>(FramesShown()));
      return true;
    case Command::Close:
      // Keys typed earlier must be read first, so that the close comes after their effect.
      if (!KeyBufferEmpty()) return false;
      WindowClosed();
      return true;
  }
  return true;
}

}  // namespace

// Parses every line before any is run, so an error is reported before the program gets input.
// whyNot is written only on failure.
bool ParseHeadlessScript(const std::string& text, const std::string& source, std::string* whyNot) {
  script = ScriptRun{};
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // getline leaves the carriage return of a CR LF line end, which would otherwise spoil an exact
    // test such as the closing quote's.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    // A # starts a comment only as the first character after blanks; in "key #" it is an argument,
    // Shift+3.
    if (start == std::string::npos || line[start] == '#') continue;
    ScriptLine parsed;
    parsed.number = number;
    std::string problem;
    ParseLine(line.substr(start), &parsed, &problem);
    if (!problem.empty()) {
      *whyNot = "headless script " + source + " line " + std::to_string(number) + ": " + problem;
      // Drops the lines already accepted, so that a bad script leaves nothing to run.
      script = ScriptRun{};
      return false;
    }
    script.lines.push_back(parsed);
  }
  return true;
}

bool LoadHeadlessScript(std::string* whyNot) {
  const char* path = std::getenv(kScriptVariable);
  // With an empty script, the first RunScriptStep already counts as the run-out and starts the
  // grace time.
  if (path == nullptr || path[0] == '\0') return ParseHeadlessScript("", "(none)", whyNot);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *whyNot = std::string("cannot read the input script ") + path + " (" + kScriptVariable + "): " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseHeadlessScript(text.str(), path, whyNot);
}

void RunScriptStep() {
  uint64_t now = NowMicroseconds();
  if (now < script.dueAt) return;
  if (script.next < script.lines.size()) {
    // A line that returns false stays current and is tried again at the next poll.
    if (RunLine(script.lines[script.next], now)) {
      ++script.next;
      script.textAt = 0;
    }
    // Returns even after the last line, so the grace time starts at a later poll, and after a
    // final wait only once that wait is over.
    return;
  }
  if (!script.ranOut) {
    script.ranOut = true;
    script.ranOutAt = now;
  }
  uint64_t sinceRanOut = now - script.ranOutAt;
  // If the script ran out at 5,000,000 microseconds, the run ends at the first poll from 6,000,000
  // on that finds the buffer empty, or from 65,000,000 on with keys still unread.
  if ((KeystrokesWaiting() == 0 && sinceRanOut >= kRanOutGraceMicroseconds) ||
      sinceRanOut >= kUnreadKeysGraceMicroseconds) {
    std::fputs("headless: the input script has ended\n", stderr);
    std::fflush(stderr);
    EndProgram(kScriptEndedExitCode);
  }
}
