// The key code the PC keyboard gives for a typed character.
#pragma once

#include <cstdint>

#include "platform/keys/keys.h"

namespace keys {

// Scan code and character of the US keyboard key that types ch; characters without a key
// (codes above 127) come with scan code 0, as Alt+keypad entry gives them.
keys::Code KeyForChar(uint8_t ch);

}  // namespace keys
