#pragma once
// The numbered beeps the device made (a message box's own beep left out), in order.

#include "platform/device/sound.h"

#include <vector>

namespace olza::setobs {

inline std::vector<int> NumberedBeeps() {
    std::vector<int> out;
    for (const SoundEvent& e : sound_log())
        if (e.kind == SoundEvent::Kind::NumberedBeep)
            out.push_back(e.number);
    return out;
}

} // namespace olza::setobs
