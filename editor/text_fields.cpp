#include "editor/text_fields.h"

#include <cstddef>

#include "platform/draw.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/poll.h"
#include "support/graphics/draw_helpers.h"
#include "support/files/text_helpers.h"
#include "support/input/keys.h"

namespace {

// Texts are length-prefixed byte strings: 255 characters at most.
constexpr std::size_t kMaxTextLength = 255;
constexpr char kLineBreak = 13;

// --- EditLine -------------------------------------------------------------

// The blink counter's passes: the block is shown at the first pass of a
// cycle, hidden at this one, and the cycle starts again after the last.
constexpr uint16_t kLineCursorShown = 1;
constexpr uint16_t kLineCursorHidden = 2001;
constexpr uint16_t kLineBlinkCycle = 4000;

// A field after an overflow stands here, this much below the caller's y.
constexpr int16_t kOverflowX = 10;
constexpr int16_t kOverflowShift = 20;

struct LineField {
  std::string text;
  int cursor = 1;  // 1-based: where the next character goes, 1 .. length + 1
  int16_t x = 0;
  int16_t y = 0;
  int16_t shift = 0;
  uint8_t colour = 0;
  uint16_t blink = 0;
  uint8_t lastKey = 0;

  int length() const { return static_cast<int>(text.size()); }
  bool atEnd() const { return cursor > length(); }
  int top() const { return y + shift; }
};

// The character under the cursor, or a space when it stands at the end.
std::string CharacterAtCursor(const LineField& field) {
  return field.atEnd() ? std::string(" ") : field.text.substr(field.cursor - 1, 1);
}

// Blanks the box from the corner to two characters past the end of the
// text (which clears a character just deleted and the cursor block), then
// writes the text.
void DrawLineField(const LineField& field) {
  const int right = field.x + TextWidth(field.text) + 2 * TextWidth(CharacterAtCursor(field));
  FillBox(field.x, field.top(), right, field.top() + TextHeight(field.text), 0);
  SetColor(field.colour);
  OutTextXY(field.x, field.top(), field.text);
}

void LineCursorStep(LineField& field) {
  if (field.blink > kLineBlinkCycle) field.blink = 0;
  // Between showing and hiding the block is not drawn at all.
  if (field.blink != kLineCursorShown && field.blink != kLineCursorHidden) return;
  const int cursorX = field.x + TextWidth(field.text.substr(0, field.cursor - 1));
  // The block is as wide as the character under it; at the end of the text
  // as the text's last character.
  std::string under = CharacterAtCursor(field);
  if (field.atEnd() && !field.text.empty()) under = field.text.substr(field.text.size() - 1);
  const int right = cursorX + TextWidth(under) - 1;
  const int bottom = field.top() + TextHeight(under);
  if (field.blink == kLineCursorShown) FillBox(cursorX, field.top(), right, bottom, field.colour);
  if (field.blink == kLineCursorHidden) {
    FillBox(cursorX, field.top(), right, bottom, 0);
    SetColor(field.colour);
    OutTextXY(cursorX, field.top(), CharacterAtCursor(field));
  }
}

// An extended key, by its second code upper-cased and passed through MapKey.
void ExtendedKey(LineField& field, uint8_t mapped) {
  switch (mapped) {
    case kMappedLeft:
      if (field.cursor > 1) --field.cursor;
      break;
    case kMappedRight:
      if (!field.atEnd()) ++field.cursor;
      break;
    case kMappedHome:
    case kMappedUp:
      field.cursor = 1;
      break;
    case kMappedEnd:
    case kMappedDown:
      field.cursor = field.length() + 1;
      break;
    case kMappedDel:
      if (!field.atEnd()) field.text.erase(field.cursor - 1, 1);
      break;
    default:
      break;
  }
}

void Tab(LineField& field) {
  if (field.length() - 7 > field.cursor) {
    field.cursor += 6;
  } else {
    field.cursor = field.length() + 1;
  }
}

// Spaces over the old text blank it on the screen before it is emptied.
void ClearLine(LineField& field) {
  field.text.assign(field.text.size(), ' ');
  DrawLineField(field);
  field.text.clear();
  field.cursor = 1;
}

void Backspace(LineField& field) {
  if (field.cursor <= 1) return;
  --field.cursor;
  field.text.erase(field.cursor - 1, 1);
}

// A full text drops its last character to make room; at the end of a full
// text the key is lost.
void Insert(LineField& field, uint8_t code) {
  if (field.text.size() == kMaxTextLength) {
    if (field.atEnd()) return;
    field.text.pop_back();
  }
  field.text.insert(static_cast<std::size_t>(field.cursor - 1), 1, static_cast<char>(code));
  ++field.cursor;
}

// The plain keys that edit; Enter and Escape only end the field, every
// other code is typed.
struct LineKey {
  uint8_t code;
  void (*action)(LineField&);
};
const LineKey kLineKeys[] = {
    {kKeyEscape, [](LineField&) {}},
    {kKeyEnter, [](LineField&) {}},
    {kKeyTab, Tab},
    {kKeyCtrlY, ClearLine},
    {kKeyBackspace, Backspace},
};

void PlainKey(LineField& field, uint8_t code) {
  for (const LineKey& key : kLineKeys)
    if (key.code == code) {
      key.action(field);
      return;
    }
  Insert(field, code);
}

void OverflowCheck(LineField& field) {
  if (field.x + TextWidth(field.text) > GetMaxX() - 10) {
    field.x = kOverflowX;
    field.shift = kOverflowShift;
  }
}

// --- EditNoteText ---------------------------------------------------------

// The block is shown below this pass of the counter and hidden above it;
// the cycle starts again after the last. A key sets the counter past the
// cycle, so the block is hidden before the key's character is drawn.
constexpr uint16_t kNoteCursorTurn = 1000;
constexpr uint16_t kNoteBlinkCycle = 2000;
constexpr uint16_t kNoteKeyPass = 2001;
constexpr char kBlock = static_cast<char>(kKeyBlock);

struct NoteEntry {
  std::string whole;
  std::string line;
  uint8_t row = 0;
  uint16_t blink = 0;
  uint8_t lastKey = 0;
};

void Append(std::string& text, char character) {
  if (text.size() < kMaxTextLength) text += character;
}

void WriteCharacter(int x, int y, char character, int colour) {
  SetColor(colour);
  OutTextXY(x, y, std::string(1, character));
}

void NoteBlinkStep(NoteEntry& entry, int x, int y, uint8_t colour) {
  if (entry.blink < kNoteCursorTurn) WriteCharacter(x, y, kBlock, colour);
  if (entry.blink > kNoteCursorTurn) {
    WriteCharacter(x, y, kBlock, 0);
    if (entry.blink > kNoteBlinkCycle) entry.blink = 0;
  }
}

void NewNoteLine(NoteEntry& entry) {
  ++entry.row;
  entry.line.clear();
}

// A line break can never be removed: Backspace after one does nothing.
void NoteBackspace(NoteEntry& entry, int cursorX, int cursorY) {
  if (entry.whole.empty() || entry.whole.back() == kLineBreak) return;
  const char removed = entry.whole.back();
  entry.whole.pop_back();
  if (!entry.line.empty()) entry.line.pop_back();
  WriteCharacter(cursorX - TextWidth(std::string(1, removed)), cursorY, removed, 0);
}

}  // namespace

std::string EditLine(int16_t x, int16_t y, uint8_t colour, const std::string& initial) {
  LineField field;
  field.text = initial.substr(0, kMaxTextLength);
  field.cursor = field.length() + 1;
  field.x = x;
  field.y = y;
  field.colour = colour;
  DrawLineField(field);

  while (field.lastKey != kKeyEnter && field.lastKey != kKeyEscape) {
    ++field.blink;
    LineCursorStep(field);
    if (!KeyPressed()) continue;
    field.lastKey = ReadKey();
    if (field.lastKey == kKeyExtended) {
      // An extended key whose second code upper-cases to 13 or 27 ends the
      // field as Enter or Escape do. Deliberate.
      field.lastKey = UpperCaseKey(ReadKey());
      ExtendedKey(field, MapKey(field.lastKey));
    } else {
      PlainKey(field, field.lastKey);
      OverflowCheck(field);
    }
    DrawLineField(field);
    field.blink = kLineCursorShown;
    LineCursorStep(field);
  }
  return field.lastKey == kKeyEnter ? field.text : kEditLineCancel;
}

std::string EditNoteText(int16_t x, int16_t y, uint8_t colour) {
  NoteEntry entry;
  const int pitch = TextHeight("M") + 1;
  while (entry.lastKey != kKeyEscape) {
    ++entry.blink;
    const int cursorX = x + TextWidth(entry.line);
    const int cursorY = y + pitch * entry.row;
    NoteBlinkStep(entry, cursorX, cursorY, colour);
    if (!KeyPressed()) {
      // The note's blink cycle is half as many passes as the line field's:
      // a second idle poll in each pass without a key paces both cursors
      // alike, about one cycle a second.
      PollInput();
      continue;
    }
    entry.blink = kNoteKeyPass;
    NoteBlinkStep(entry, cursorX, cursorY, colour);
    entry.lastKey = ReadKey();
    const char typed = static_cast<char>(entry.lastKey);
    if (entry.lastKey == kKeyBackspace) {
      NoteBackspace(entry, cursorX, cursorY);
      continue;
    }
    if (entry.lastKey != kKeyEscape) {
      Append(entry.whole, typed);
      Append(entry.line, typed);
    }
    // Enter and Escape are written too, as the font's glyphs for 13 and 27.
    WriteCharacter(cursorX, cursorY, typed, colour);
    if (cursorX > GetMaxX() - 10) {
      Append(entry.whole, kLineBreak);
      NewNoteLine(entry);
    }
    if (entry.lastKey == kKeyEnter) NewNoteLine(entry);
  }
  return entry.whole;
}
