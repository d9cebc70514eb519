#pragma once
// Holds the instrument's keyboard while a modal screen runs over a measuring screen.

#include "libs/tslink/tslink.h"

namespace olza::formkit {

struct KeyboardHeld {
    KeyboardHeld() { TSLINKKeybdEnable(0); }
    ~KeyboardHeld() { TSLINKKeybdEnable(1); }
    KeyboardHeld(const KeyboardHeld&) = delete;
    KeyboardHeld& operator=(const KeyboardHeld&) = delete;
};

} // namespace olza::formkit
