// Random input for the real programs: from a seed, a repeatable stream of
// events, each one or a few lines of the headless script
// (platform/headless_script.h): every key of the code table in each of its
// four states (plain, Shift, Ctrl, Alt), keys typed ahead, typed text, mouse
// motion, clicks and drags, held modifiers, waits and the window's close
// button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_buffer.h"

// A key of the code table and its name in the script.
struct ScriptKey {
  KeyId key;
  const char* name;
};
// Every key of the code table, once.
extern const ScriptKey kScriptKeys[];
extern const int kScriptKeyCount;

// The four states a key is pressed in: the prefix of its script name.
extern const char* const kKeyStates[];
constexpr int kKeyStateCount = 4;

// The script name of a key in a state ("ctrl+F10", "shift+a", "Esc").
std::string KeyInState(const ScriptKey& key, int state);

// count events from the seed; the same seed gives the same events. The keys
// are dealt from a shuffled deck of every key in every state, so each
// appears once in every 4 x kScriptKeyCount keys pressed.
std::vector<std::string> RandomEvents(uint64_t seed, int count);
