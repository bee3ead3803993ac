// Which key of the code table an SDL key event is: by its place on the
// keyboard, as the BIOS scan codes were, except letters, which go by their
// label. Only the window's event handling uses it.
#pragma once

#include <SDL.h>

#include "platform/key_buffer.h"

// KeyId::None for keys the code table does not know (and for the keypad's
// digit keys while Num Lock gives digits, which come as typed text).
KeyId KeyOfSdlKey(const SDL_Keysym& keysym);
