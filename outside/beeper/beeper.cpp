/*
 * Turns each numbered beep into an event for the platform's sound record.
 */
#include "outside/beeper/beeper.h"

#include "platform/device/sound.h"

extern "C" void SoundBeep(int number, int flag) {
    olza::sound_record({olza::SoundEvent::Kind::NumberedBeep, number, flag});
}
