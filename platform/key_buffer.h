// The keyboard as the BIOS kept it for DOS programs: a buffer of codes (a
// character, or 0 followed by a scan code for an extended key) and a live
// shift-state byte, filled from window key and text events (or the headless
// script). The programs read it through keyboard.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/program_end.h"

// The keys the code table knows, independent of SDL.
enum class KeyId {
  None,
  Escape, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equals, Backspace, Tab,
  Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter,
  A, S, D, F, G, H, J, K, L, Semicolon, Apostrophe, Grave,
  Backslash, Z, X, C, V, B, N, M, Comma, Period, Slash, Space,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide,
};

// BIOS shift-state bits (the byte at 0040:0017).
constexpr uint8_t kRightShiftBit = 0x01;
constexpr uint8_t kLeftShiftBit = 0x02;
constexpr uint8_t kCtrlBit = 0x04;
constexpr uint8_t kAltBit = 0x08;

// The BIOS buffer held 15 keystrokes; a key pressed while it is full is lost.
constexpr int kKeyBufferKeystrokes = 15;

// --- Fed by the window's events or by the headless script. ---
// A key went down with these modifiers held: puts its codes for that state in
// the buffer per the code table. Keys that type text with no Ctrl or Alt held
// put nothing here: their character arrives through TextTyped.
void KeyDown(KeyId key, bool shift, bool ctrl, bool alt);
// Typed text (UTF-8): each character is stored as its code page 437 byte,
// ignored when it has none, and ignored while Ctrl or Alt is held.
void TextTyped(const std::string& utf8);
void SetModifiers(bool leftShift, bool rightShift, bool ctrl, bool alt);
// The codes the code table gives for a key in that state (Alt before Ctrl
// before Shift, as the BIOS chose): one character, or 0 and a scan code.
// Empty when the key gives nothing in that state or types text instead.
std::string KeyCodesFor(KeyId key, bool shift, bool ctrl, bool alt);
// Puts raw codes in the buffer (window close stands for a key).
void PushKeyCodes(const std::string& codes);
// Empties the buffer (keys typed while a child process ran are dropped).
void DropTypedKeys();
// Keystrokes waiting in the buffer (an extended key counts once), without polling.
int KeystrokesWaiting();

// What closing the window means to the program, one of three things. Keys: the
// codes it stands for go into the buffer (the editor's start screen: Esc).
void SetWindowCloseKeys(const std::string& codes);
// Or an end: closing ends the program at once through the one exit path
// (EndProgram) with this code and these lines, wherever it waits (the player,
// which has nothing to save).
void SetWindowCloseExit(const ProgramExit& ending);
// Or a request the program takes when it is ready for it (the editor, between
// commands: so a close never types into a text field or answers a question,
// and is not lost while one waits either).
void SetWindowCloseRequested();
// True once after the window was closed in that mode.
bool TakeWindowCloseRequest();
// Each of the three set takes the place of the one before.
// The window was closed (or the headless script said so): its keys go into
// the buffer, the program ends, or the request is kept, as set.
void WindowClosed();

// --- For the reading calls (keyboard.h). ---
// Takes the oldest keystroke: its character, and for an extended key (character
// 0) its scan code. False when the buffer is empty.
bool TakeKeystroke(uint8_t* character, uint8_t* scanCode);
// The shift-state byte as the keys are held now.
uint8_t ShiftStateByte();
