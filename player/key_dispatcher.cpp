#include "player/key_dispatcher.h"

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "player/playback.h"
#include "player/player_screens.h"
#include "player/player_state.h"
#include "player/title_cycle.h"
#include "support/files/text_helpers.h"
#include "support/input/keys.h"
#include "support/shared/quit_question.h"

namespace {

void Stop() { player.stopRequested = true; }
void ToggleTrack() { player.trackOn = !player.trackOn; }
void ToggleRing() { player.ringOn = !player.ringOn; }
void TogglePanel() {
  player.panelOn = !player.panelOn;
  PlayerRedraw();
}
void SpeedForward() { player.speed = 1.0; }
void SpeedBackward() { player.speed = -1.0; }
void SpeedDoubleForward() { player.speed = 2.0; }
void SpeedDoubleBackward() { player.speed = -2.0; }
void Faster() { player.speed += 0.1; }
void Slower() { player.speed -= 0.1; }
void Pause() { player.speed = 0; }
void LeaveAtOnce() { LeavePlayer(); }

// Ctrl-Q: the playback stops unless the user says no.
void QuitQuestion() {
  player.stopRequested = true;
  if (!ConfirmQuit()) player.stopRequested = false;
}

struct KeyAction {
  uint8_t code;
  void (*action)();
};

// Extended keys, by scan code.
constexpr KeyAction kScanCodeActions[] = {
    {kScanF1, PlayerHelp}, {kScanF5, ToggleTrack}, {kScanF6, ToggleRing},
    {kScanF10, Stop},      {kScanAltX, Stop},      {kScanCtrlF10, LeaveAtOnce},
};

// Extended keys, by their MapKey code.
constexpr KeyAction kMappedActions[] = {
    {kMappedUp, SpeedForward},
    {kMappedDown, SpeedBackward},
    {kMappedRight, SpeedDoubleForward},
    {kMappedLeft, SpeedDoubleBackward},
};

// Character keys, upper-cased. The digits and the grave accent jump below.
constexpr KeyAction kCharacterActions[] = {
    {kKeyPlus, Faster},       {kKeyMinus, Slower}, {kKeySpace, Pause},         {kKeyTab, TogglePanel},
    {kKeyEscape, Stop},       {kKeyCtrlQ, QuitQuestion}, {'H', PlayerHelp},
};

template <std::size_t N>
void ActOn(const KeyAction (&table)[N], uint8_t code) {
  for (const KeyAction& key : table)
    if (key.code == code) {
      key.action();
      return;
    }
}

// "0" jumps to the last element, the grave accent to element 3 and a digit d
// to d x (segmentCount div 10) + 2, in unsigned 16-bit arithmetic as always.
void JumpForCharacter(uint8_t code) {
  if (code == kKeyDigit0) {
    JumpTo(trip.segmentCount);
  } else if (code == kKeyGrave) {
    JumpTo(3);
  } else if (code > kKeyDigit0 && code <= kKeyDigit9) {
    const uint16_t digit = code - kKeyDigit0;
    JumpTo(static_cast<uint16_t>(digit * (trip.segmentCount / 10) + 2));
  }
}

// Keys that came while the key was acted on are dropped, so a held key never
// queues repeated actions.
void DiscardWaitingKeys() {
  while (KeyPressed()) ReadKey();
}

}  // namespace

void PlayerKeyDispatcher() {
  const uint8_t key = UpperCaseKey(ReadKey());
  player.lastKey = key;
  if (key == kKeyExtended) {
    player.lastKey = ReadKey();
    ActOn(kScanCodeActions, player.lastKey);
    ActOn(kMappedActions, MapKey(player.lastKey));
  } else {
    ActOn(kCharacterActions, key);
    JumpForCharacter(key);
  }
  DiscardWaitingKeys();
  PlaybackStatusLine();
  DrawStep(false);
}
