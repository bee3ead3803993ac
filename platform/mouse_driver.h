// The DOS mouse driver (interrupt 33h) emulated: the programs call it with
// the register values the real driver took. Motion comes in mickeys (one
// unit of the window's relative motion) and moves the driver position by
// mickeys x 8 / ratio within the range set, as the driver did.
#pragma once

#include <cstdint>

struct MouseRegisters {
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
};

// The driver functions, by the numbers the programs call them with.
constexpr int16_t kMouseReset = 0x00;
constexpr int16_t kMouseShowPointer = 0x01;
constexpr int16_t kMouseHidePointer = 0x02;
constexpr int16_t kMouseState = 0x03;
constexpr int16_t kMouseSetPosition = 0x04;
constexpr int16_t kMouseHorizontalRange = 0x07;
constexpr int16_t kMouseVerticalRange = 0x08;
constexpr int16_t kMouseRatio = 0x0F;

// Functions: 0 reset (range to the screen, ratio 8 x 16, pointer hidden,
// position to the centre; AX = -1 installed, BX = 3 buttons), 1 show pointer,
// 2 hide pointer, 3 state (BX buttons, CX x, DX y), 4 set position (CX, DX),
// 7 x range (CX min, DX max), 8 y range (CX min, DX max), 0Fh ratio (CX x, DX y).
// The programs call it through MouseInterrupt (mouse_interrupt.h), which
// polls first.
void MouseDriverFunction(MouseRegisters& registers);

// --- Fed by the window's events or by the headless script. ---
void MouseMotion(int mickeysX, int mickeysY);
// The buttons held now: bit 0 left, bit 1 right, bit 2 middle. A button
// pressed and let go before the program read the state (a quick click) reads
// as held from the next read, if it comes within a quarter of a second,
// until it has lasted 40 ms: one press and one release, as a hand gives.
void MouseButtonState(int mask);
// A quick click not read yet is forgotten (the program read a key instead).
void ForgetUnreadClicks();
bool MousePointerShown();
