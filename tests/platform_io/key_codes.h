// What the key tests read back from the keyboard buffer.
#pragma once

#include <string>

#include "platform/key_codes.h"
#include "platform/keyboard.h"

// Everything the programs can read now, byte by byte.
inline std::string ReadEverything() {
  std::string codes;
  while (KeyPressed()) codes.push_back(static_cast<char>(ReadKey()));
  return codes;
}

// The two codes of an extended key: 0, then its scan code.
inline std::string Extended(int scanCode) { return ExtendedKeyCodes(static_cast<uint8_t>(scanCode)); }
