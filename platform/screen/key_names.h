#pragma once
// The device keyboard as the front ends see it: key names for scripts, and the key that types a
// character.

#include "platform/core/types.h"

#include <optional>
#include <string_view>

namespace olza {

struct KeyStroke {
    BYTE vk = 0; // 0: no key types it
    bool shift = false;
};

// ENTER, TAB, ESC, BACK, SPACE, DELETE, UP, DOWN, LEFT, RIGHT, HOME, END, F1..F24, "0".."9" and
// "A".."Z" (without regard to case); nullopt for any other name.
std::optional<BYTE> key_from_name(std::string_view name);
// The key (with shift) that types ch on the device's US keyboard.
KeyStroke key_for_char(char16_t ch);

} // namespace olza
