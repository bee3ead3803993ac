// The runtime's keyboard calls, over the BIOS buffer of key_buffer.h. Each
// polls first (poll.h), so the screen reaches the window and an idle wait
// costs almost no CPU.
#pragma once

#include <cstdint>

#include "platform/key_buffer.h"

bool KeyPressed();
uint8_t ReadKey();  // waits for a code
// The shift-state byte, read afresh (and polled) on every call.
uint8_t KeyboardFlags();
