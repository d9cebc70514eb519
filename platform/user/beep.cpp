/*
 * Hands each beep to sound_record as a SoundEvent and reports success without waiting.
 */
#include "platform/user/beep.h"

#include "platform/device/sound.h"

BOOL MessageBeep(UINT type) {
    olza::SoundEvent e;
    e.kind = olza::SoundEvent::Kind::MessageBeep;
    e.number = static_cast<int>(type);
    olza::sound_record(e);
    return TRUE;
}
