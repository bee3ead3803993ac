/*
 * Maps an SDL keysym to a KeyId in three steps, and the first that recognises the key decides. The
 * key's label is tried first, then the keypad table, then the table of keyboard places. The tables
 * are constant and nothing is remembered between calls, so the answer depends on the keysym alone,
 * including its Num Lock and Shift bits.
 */
#include "platform/sdl_keys.h"

namespace {

// One row of either table below. Both are searched from the front and the first match wins, so a
// scancode listed twice in a table would only ever give its first key.
struct ScancodeKey {
  SDL_Scancode scancode;
  KeyId key;
};
// Keys by their place on the keyboard, as the BIOS scan codes were.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, KeyId::Escape},  {SDL_SCANCODE_F1, KeyId::F1},         {SDL_SCANCODE_F2, KeyId::F2},
    {SDL_SCANCODE_F3, KeyId::F3},          {SDL_SCANCODE_F4, KeyId::F4},         {SDL_SCANCODE_F5, KeyId::F5},
    {SDL_SCANCODE_F6, KeyId::F6},          {SDL_SCANCODE_F7, KeyId::F7},         {SDL_SCANCODE_F8, KeyId::F8},
    {SDL_SCANCODE_F9, KeyId::F9},          {SDL_SCANCODE_F10, KeyId::F10},       {SDL_SCANCODE_1, KeyId::Digit1},
    {SDL_SCANCODE_2, KeyId::Digit2},       {SDL_SCANCODE_3, KeyId::Digit3},      {SDL_SCANCODE_4, KeyId::Digit4},
    {SDL_SCANCODE_5, KeyId::Digit5},       {SDL_SCANCODE_6, KeyId::Digit6},      {SDL_SCANCODE_7, KeyId::Digit7},
    {SDL_SCANCODE_8, KeyId::Digit8},       {SDL_SCANCODE_9, KeyId::Digit9},      {SDL_SCANCODE_0, KeyId::Digit0},
    {SDL_SCANCODE_MINUS, KeyId::Minus},    {SDL_SCANCODE_EQUALS, KeyId::Equals}, {SDL_SCANCODE_BACKSPACE, KeyId::Backspace},
    {SDL_SCANCODE_TAB, KeyId::Tab},        {SDL_SCANCODE_Q, KeyId::Q},           {SDL_SCANCODE_W, KeyId::W},
    {SDL_SCANCODE_E, KeyId::E},            {SDL_SCANCODE_R, KeyId::R},           {SDL_SCANCODE_T, KeyId::T},
    {SDL_SCANCODE_Y, KeyId::Y},            {SDL_SCANCODE_U, KeyId::U},           {SDL_SCANCODE_I, KeyId::I},
    {SDL_SCANCODE_O, KeyId::O},            {SDL_SCANCODE_P, KeyId::P},           {SDL_SCANCODE_LEFTBRACKET, KeyId::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyId::RightBracket}, {SDL_SCANCODE_RETURN, KeyId::Enter}, {SDL_SCANCODE_A, KeyId::A},
    {SDL_SCANCODE_S, KeyId::S},            {SDL_SCANCODE_D, KeyId::D},           {SDL_SCANCODE_F, KeyId::F},
    {SDL_SCANCODE_G, KeyId::G},            {SDL_SCANCODE_H, KeyId::H},           {SDL_SCANCODE_J, KeyId::J},
    {SDL_SCANCODE_K, KeyId::K},            {SDL_SCANCODE_L, KeyId::L},           {SDL_SCANCODE_SEMICOLON, KeyId::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyId::Apostrophe}, {SDL_SCANCODE_GRAVE, KeyId::Grave}, {SDL_SCANCODE_BACKSLASH, KeyId::Backslash},
    {SDL_SCANCODE_Z, KeyId::Z},            {SDL_SCANCODE_X, KeyId::X},           {SDL_SCANCODE_C, KeyId::C},
    {SDL_SCANCODE_V, KeyId::V},            {SDL_SCANCODE_B, KeyId::B},           {SDL_SCANCODE_N, KeyId::N},
    {SDL_SCANCODE_M, KeyId::M},            {SDL_SCANCODE_COMMA, KeyId::Comma},   {SDL_SCANCODE_PERIOD, KeyId::Period},
    {SDL_SCANCODE_SLASH, KeyId::Slash},    {SDL_SCANCODE_SPACE, KeyId::Space},   {SDL_SCANCODE_UP, KeyId::Up},
    {SDL_SCANCODE_DOWN, KeyId::Down},      {SDL_SCANCODE_LEFT, KeyId::Left},     {SDL_SCANCODE_RIGHT, KeyId::Right},
    {SDL_SCANCODE_HOME, KeyId::Home},      {SDL_SCANCODE_END, KeyId::End},       {SDL_SCANCODE_PAGEUP, KeyId::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyId::PageDown}, {SDL_SCANCODE_INSERT, KeyId::Insert}, {SDL_SCANCODE_DELETE, KeyId::Delete},
    {SDL_SCANCODE_KP_ENTER, KeyId::KeypadEnter}, {SDL_SCANCODE_KP_PLUS, KeyId::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, KeyId::KeypadMinus}, {SDL_SCANCODE_KP_MULTIPLY, KeyId::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, KeyId::KeypadDivide},
};

// The keypad's digit keys without Num Lock (or with Shift) are the
// navigation keys; with Num Lock their digits come as typed text.
constexpr ScancodeKey kKeypadNavigation[] = {
    {SDL_SCANCODE_KP_8, KeyId::Up},      {SDL_SCANCODE_KP_2, KeyId::Down},     {SDL_SCANCODE_KP_4, KeyId::Left},
    {SDL_SCANCODE_KP_6, KeyId::Right},   {SDL_SCANCODE_KP_7, KeyId::Home},     {SDL_SCANCODE_KP_1, KeyId::End},
    {SDL_SCANCODE_KP_9, KeyId::PageUp},  {SDL_SCANCODE_KP_3, KeyId::PageDown}, {SDL_SCANCODE_KP_0, KeyId::Insert},
    {SDL_SCANCODE_KP_PERIOD, KeyId::Delete},
};

}  // namespace

// The order of the steps matters: on a German layout the key at SDL_SCANCODE_Y carries the label
// z, so the letter test must answer Z before the place table can answer Y.
KeyId KeyOfSdlKey(const SDL_Keysym& keysym) {
  // Letters go by their label, so Alt-X is the key marked X on any layout.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    // Must stay in alphabetical order without gaps, since the keycode's distance from SDLK_a is
    // the index.
    constexpr KeyId kLetters[] = {KeyId::A, KeyId::B, KeyId::C, KeyId::D, KeyId::E, KeyId::F, KeyId::G,
                                  KeyId::H, KeyId::I, KeyId::J, KeyId::K, KeyId::L, KeyId::M, KeyId::N,
                                  KeyId::O, KeyId::P, KeyId::Q, KeyId::R, KeyId::S, KeyId::T, KeyId::U,
                                  KeyId::V, KeyId::W, KeyId::X, KeyId::Y, KeyId::Z};
    // SDLK_a to SDLK_z are consecutive character codes: for x, 120 - 97 = 23, which is KeyId::X.
    // The range test above keeps the index within 0..25.
    return kLetters[keysym.sym - SDLK_a];
  }
  // Shift cancels Num Lock: keypad 8 is a digit with Num Lock alone, but Up with both or with
  // neither.
  bool keypadDigits = (keysym.mod & KMOD_NUM) != 0 && (keysym.mod & KMOD_SHIFT) == 0;
  // A match ends the search even when the answer is None. Keypad 5 has no row here or in the next
  // table, so it gives None in either state.
  for (const ScancodeKey& entry : kKeypadNavigation)
    if (entry.scancode == keysym.scancode) return keypadDigits ? KeyId::None : entry.key;
  // The letter rows here count only when the label is not a to z, as on a Cyrillic layout, where
  // the key's place then decides. Keypad Enter and the operator keys are also found here, whatever
  // Num Lock says.
  for (const ScancodeKey& entry : kScancodeKeys)
    if (entry.scancode == keysym.scancode) return entry.key;
  // Reached by keys in neither table, such as F11 or Shift pressed by itself.
  return KeyId::None;
}

