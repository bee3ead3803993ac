// The DOS mouse driver, emulated: its position, range, ratio, buttons and
// pointer counter, moved by the window's relative motion. No pointer is ever
// drawn: the programs draw their own cursor.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/screen.h"

namespace {

// The driver's answer to a reset: installed, three buttons.
constexpr int16_t kInstalled = -1;
constexpr int16_t kButtonCount = 3;

// Mickeys per 8 pixels after a reset, as the driver set them.
constexpr int kResetRatioX = 8;
constexpr int kResetRatioY = 16;

struct Axis {
  int position = 0;
  int minimum = 0;
  int maximum = 0;
  int ratio = 8;      // mickeys per 8 pixels
  int remainder = 0;  // mickeys x 8 not yet turned into pixels
};

struct MouseDriver {
  Axis x{kScreenWidth / 2, 0, kScreenWidth - 1, kResetRatioX, 0};
  Axis y{kScreenHeight / 2, 0, kScreenHeight - 1, kResetRatioY, 0};
  int buttons = 0;
  // Buttons pressed since the program last read them, and those of them let
  // go again before it did: a quick click (a touchpad tap) reads as held
  // until it has been read and has lasted as long as a click; one the program
  // does not read soon, or before it reads a key, is forgotten.
  int pressedUnread = 0;
  int quickClicks = 0;
  bool quickClicksRead = false;
  uint64_t quickClickAt = 0;
  int pointerCounter = -1;  // the pointer shows while this is 0
};

MouseDriver mouse;

// A quick click reads as held for this long at least: over two frames, so a
// program that reads the buttons once a drawing pass (and the position in
// reads of its own) sees it.
constexpr uint64_t kShortestClickMicroseconds = 40000;
// An unread click is forgotten after this long: the program was not reading
// the mouse (a text field, a question), and a click there does nothing, as
// it never did.
constexpr uint64_t kUnreadClickMicroseconds = 250000;

void Clamp(Axis& axis) { axis.position = std::clamp(axis.position, axis.minimum, axis.maximum); }

// Moves by mickeys x 8 / ratio pixels; the fraction left over is kept for
// the next motion, so slow movements are not lost. Counted in 64 bits: one
// motion may be any int (a script's move), and eight times that is not.
void Move(Axis& axis, int mickeys) {
  const int64_t eighths = axis.remainder + int64_t{mickeys} * 8;
  const int64_t pixels = eighths / axis.ratio;
  axis.remainder = static_cast<int>(eighths - pixels * axis.ratio);
  axis.position = static_cast<int>(std::clamp<int64_t>(axis.position + pixels, axis.minimum, axis.maximum));
}

// The driver swapped a range given upside down.
void SetRange(Axis& axis, int low, int high) {
  axis.minimum = std::min(low, high);
  axis.maximum = std::max(low, high);
  Clamp(axis);
}

// A ratio below 1 would divide by zero; the driver took it as 1.
int SaneRatio(int16_t ratio) { return std::max<int>(ratio, 1); }

// The buttons held, and those of a quick click still to be seen.
int ButtonsAsRead() {
  const uint64_t age = NowMicroseconds() - mouse.quickClickAt;
  if ((mouse.quickClicksRead && age >= kShortestClickMicroseconds) || age >= kUnreadClickMicroseconds)
    mouse.quickClicks = 0;
  if (mouse.quickClicks != 0) mouse.quickClicksRead = true;
  mouse.pressedUnread = 0;
  return mouse.buttons | mouse.quickClicks;
}

void ResetDriver() {
  const MouseDriver hand = mouse;  // the buttons are what the hand holds
  mouse = MouseDriver{};
  mouse.buttons = hand.buttons;
  mouse.pressedUnread = hand.pressedUnread;
  mouse.quickClicks = hand.quickClicks;
  mouse.quickClicksRead = hand.quickClicksRead;
  mouse.quickClickAt = hand.quickClickAt;
}

}  // namespace

void MouseDriverFunction(MouseRegisters& registers) {
  switch (registers.ax) {
    case kMouseReset:
      ResetDriver();
      registers.ax = kInstalled;
      registers.bx = kButtonCount;
      break;
    case kMouseShowPointer:
      if (mouse.pointerCounter < 0) ++mouse.pointerCounter;
      break;
    case kMouseHidePointer:
      --mouse.pointerCounter;
      break;
    case kMouseState:
      registers.bx = static_cast<int16_t>(ButtonsAsRead());
      registers.cx = static_cast<int16_t>(mouse.x.position);
      registers.dx = static_cast<int16_t>(mouse.y.position);
      break;
    case kMouseSetPosition:
      mouse.x.position = registers.cx;
      mouse.y.position = registers.dx;
      Clamp(mouse.x);
      Clamp(mouse.y);
      break;
    case kMouseHorizontalRange:
      SetRange(mouse.x, registers.cx, registers.dx);
      break;
    case kMouseVerticalRange:
      SetRange(mouse.y, registers.cx, registers.dx);
      break;
    case kMouseRatio:
      mouse.x.ratio = SaneRatio(registers.cx);
      mouse.y.ratio = SaneRatio(registers.dx);
      break;
    default:
      break;  // functions the programs never call do nothing
  }
}

void MouseMotion(int mickeysX, int mickeysY) {
  Move(mouse.x, mickeysX);
  Move(mouse.y, mickeysY);
}

void MouseButtonState(int mask) {
  mask &= 0x7;
  mouse.pressedUnread |= mask & ~mouse.buttons;
  const int clicked = mouse.pressedUnread & ~mask;
  if (clicked != 0) {
    mouse.quickClicks |= clicked;
    mouse.quickClicksRead = false;
    mouse.quickClickAt = NowMicroseconds();
    mouse.pressedUnread &= ~clicked;
  }
  mouse.buttons = mask;
}

void ForgetUnreadClicks() {
  if (!mouse.quickClicksRead) mouse.quickClicks = 0;
}

bool MousePointerShown() { return mouse.pointerCounter >= 0; }
