#include "tests/random_sessions/random_events.h"

#include <random>
#include <utility>

const ScriptKey kScriptKeys[] = {
    {KeyId::Escape, "Esc"},        {KeyId::F1, "F1"},           {KeyId::F2, "F2"},
    {KeyId::F3, "F3"},             {KeyId::F4, "F4"},           {KeyId::F5, "F5"},
    {KeyId::F6, "F6"},             {KeyId::F7, "F7"},           {KeyId::F8, "F8"},
    {KeyId::F9, "F9"},             {KeyId::F10, "F10"},         {KeyId::F11, "F11"},
    {KeyId::F12, "F12"},           {KeyId::Digit1, "1"},        {KeyId::Digit2, "2"},
    {KeyId::Digit3, "3"},          {KeyId::Digit4, "4"},        {KeyId::Digit5, "5"},
    {KeyId::Digit6, "6"},          {KeyId::Digit7, "7"},        {KeyId::Digit8, "8"},
    {KeyId::Digit9, "9"},          {KeyId::Digit0, "0"},        {KeyId::Minus, "-"},
    {KeyId::Equals, "="},          {KeyId::Backspace, "Backspace"}, {KeyId::Tab, "Tab"},
    {KeyId::Q, "q"},               {KeyId::W, "w"},             {KeyId::E, "e"},
    {KeyId::R, "r"},               {KeyId::T, "t"},             {KeyId::Y, "y"},
    {KeyId::U, "u"},               {KeyId::I, "i"},             {KeyId::O, "o"},
    {KeyId::P, "p"},               {KeyId::LeftBracket, "["},   {KeyId::RightBracket, "]"},
    {KeyId::Enter, "Enter"},       {KeyId::A, "a"},             {KeyId::S, "s"},
    {KeyId::D, "d"},               {KeyId::F, "f"},             {KeyId::G, "g"},
    {KeyId::H, "h"},               {KeyId::J, "j"},             {KeyId::K, "k"},
    {KeyId::L, "l"},               {KeyId::Semicolon, ";"},     {KeyId::Apostrophe, "'"},
    {KeyId::Grave, "`"},           {KeyId::Backslash, "\\"},    {KeyId::Z, "z"},
    {KeyId::X, "x"},               {KeyId::C, "c"},             {KeyId::V, "v"},
    {KeyId::B, "b"},               {KeyId::N, "n"},             {KeyId::M, "m"},
    {KeyId::Comma, ","},           {KeyId::Period, "."},        {KeyId::Slash, "/"},
    {KeyId::Space, "Space"},       {KeyId::Up, "Up"},           {KeyId::Down, "Down"},
    {KeyId::Left, "Left"},         {KeyId::Right, "Right"},     {KeyId::Home, "Home"},
    {KeyId::End, "End"},           {KeyId::PageUp, "PgUp"},     {KeyId::PageDown, "PgDn"},
    {KeyId::Insert, "Ins"},        {KeyId::Delete, "Del"},      {KeyId::KeypadEnter, "KpEnter"},
    {KeyId::KeypadPlus, "Kp+"},    {KeyId::KeypadMinus, "Kp-"}, {KeyId::KeypadMultiply, "Kp*"},
    {KeyId::KeypadDivide, "Kp/"},
};
const int kScriptKeyCount = sizeof kScriptKeys / sizeof kScriptKeys[0];

const char* const kKeyStates[kKeyStateCount] = {"", "shift+", "ctrl+", "alt+"};

std::string KeyInState(const ScriptKey& key, int state) { return kKeyStates[state] + std::string(key.name); }

namespace {

// The characters typed text is made of: printable ASCII, and letters of
// Slovak and German, some of which code page 437 lacks (those are lost, as
// with a real keyboard).
const char* const kTextCharacters[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z", "A", "B", "E", "K", "N", "S", "T", "X", "Y", "0", "1", "2", "5", "7", "9",
    " ", " ", " ", ".", ",", "-", "+", "$", "/", "\\\\", "\\\"", ":", "*", "?", "<", "|", "#", "~", "%",
    "á", "ä", "č", "ď", "é", "í", "ľ", "ň", "ó", "ô", "š", "ť", "ú", "ý", "ž", "Č", "Ž", "ß", "ü", "€",
};
constexpr int kTextCharacterCount = sizeof kTextCharacters / sizeof kTextCharacters[0];

const char* const kDragButtons[] = {"left", "middle"};
const char* const kModifiers[] = {"lshift", "rshift", "ctrl", "alt"};

// The events and how often each comes, in hundredths. A mouse button and a
// held modifier go down and up within one event, with no key between: while
// a program waits for a button or steps for a held Shift it reads no key,
// and a script line that types waits for the keys before it to be read.
enum class Event { Key, Keys, Text, Move, Click, FreeMove, HeldModifier, Wait, Close };
struct EventWeight {
  Event event;
  int weight;
};
constexpr EventWeight kEventWeights[] = {
    {Event::Key, 58},     {Event::Keys, 4},         {Event::Text, 8},         {Event::Move, 14},
    {Event::Click, 5},    {Event::FreeMove, 2},     {Event::HeldModifier, 3}, {Event::Wait, 5},
    {Event::Close, 1},
};

// Draws numbers from the seed in a way that stays the same on every standard
// library (the distributions of <random> may differ between them).
struct Draw {
  std::mt19937_64 engine;
  explicit Draw(uint64_t seed) : engine(seed) {}
  int Below(int bound) { return static_cast<int>(engine() % static_cast<uint64_t>(bound)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
};

// The shuffled deck of every key in every state; a new shuffle when it runs out.
struct KeyDeck {
  std::vector<std::string> cards;
  std::string Deal(Draw& draw) {
    if (cards.empty()) {
      for (int k = 0; k < kScriptKeyCount; ++k)
        for (int state = 0; state < kKeyStateCount; ++state) cards.push_back(KeyInState(kScriptKeys[k], state));
      for (int i = static_cast<int>(cards.size()) - 1; i > 0; --i) std::swap(cards[i], cards[draw.Below(i + 1)]);
    }
    std::string card = cards.back();
    cards.pop_back();
    return card;
  }
};

Event NextEvent(Draw& draw) {
  int roll = draw.Below(100);
  for (const EventWeight& entry : kEventWeights) {
    if (roll < entry.weight) return entry.event;
    roll -= entry.weight;
  }
  return Event::Key;
}

std::string TextLine(Draw& draw) {
  std::string line = "text \"";
  for (int length = draw.Between(1, 12); length > 0; --length) line += kTextCharacters[draw.Below(kTextCharacterCount)];
  return line + "\"";
}

// Mostly small steps; now and then a sweep to an edge of the screen.
std::string MoveLine(Draw& draw) {
  const int reach = draw.Below(10) == 0 ? 4000 : 200;
  return "move " + std::to_string(draw.Between(-reach, reach)) + " " + std::to_string(draw.Between(-reach, reach));
}

// Mostly short; now and then long enough for a replay or a message to run.
std::string WaitLine(Draw& draw) {
  return "wait " + std::to_string(draw.Below(10) == 0 ? draw.Between(1000, 3000) : draw.Between(0, 400));
}

// Up to three lines of mouse motion or waiting.
std::string MovesOrWaits(Draw& draw) {
  std::string lines;
  for (int n = draw.Below(4); n > 0; --n) lines += (draw.Below(3) == 0 ? WaitLine(draw) : MoveLine(draw)) + "\n";
  return lines;
}

// A button held long enough for the program to see it.
std::string ClickLines(const std::string& button, const std::string& between) {
  return "down " + button + "\nwait 50\n" + between + "up " + button + "\nwait 50";
}

// A click or a drag of the left or middle button.
std::string ClickEvent(Draw& draw) { return ClickLines(kDragButtons[draw.Below(2)], MovesOrWaits(draw)); }

// Two right clicks with motion between: the editor frees the mouse from the
// cursor at the first and takes it back at the second. The wait before lets
// the program finish the keys before, so that it sees both clicks or, busy
// with a question, neither; the wait after is longer than the mouse driver
// keeps a click nobody read, so the next keys cannot bring the program back
// to the mouse in time to see the second click alone, and wait for a third.
std::string FreeMoveEvent(Draw& draw) {
  return "wait 500\n" + ClickLines("right", "") + "\n" + MovesOrWaits(draw) + ClickLines("right", "") +
         "\nwait 300";
}

std::string HeldModifierEvent(Draw& draw) {
  const std::string modifier = kModifiers[draw.Below(4)];
  return "hold " + modifier + "\n" + MovesOrWaits(draw) + WaitLine(draw) + "\nrelease " + modifier;
}

}  // namespace

std::vector<std::string> RandomEvents(uint64_t seed, int count) {
  Draw draw(seed);
  KeyDeck deck;
  std::vector<std::string> events;
  while (static_cast<int>(events.size()) < count) {
    switch (NextEvent(draw)) {
      case Event::Key:
        events.push_back("key " + deck.Deal(draw));
        break;
      case Event::Keys: {
        std::string line = "keys";
        for (int n = draw.Between(2, 5); n > 0; --n) line += " " + deck.Deal(draw);
        events.push_back(line);
        break;
      }
      case Event::Text:
        events.push_back(TextLine(draw));
        break;
      case Event::Move:
        events.push_back(MoveLine(draw));
        break;
      case Event::Click:
        events.push_back(ClickEvent(draw));
        break;
      case Event::FreeMove:
        events.push_back(FreeMoveEvent(draw));
        break;
      case Event::HeldModifier:
        events.push_back(HeldModifierEvent(draw));
        break;
      case Event::Wait:
        events.push_back(WaitLine(draw));
        break;
      case Event::Close:
        events.push_back("close");
        break;
    }
  }
  return events;
}
