#pragma once
// The device's sound sink. Every beep the suite asks for is recorded here, so tests can read
// what would have sounded; the window front end may also attach a player.

#include "platform/core/types.h"

#include <functional>
#include <vector>

namespace olza {

struct SoundEvent {
    enum class Kind { NumberedBeep, MessageBeep, Wave };
    Kind kind = Kind::NumberedBeep;
    int number = 0; // beep number, or the MessageBeep type
    int flag = 0;   // 1: the caller waits until the sound has finished
};

void sound_record(const SoundEvent& event);
std::vector<SoundEvent> sound_log();
void sound_log_clear();
// A player that makes the sound audible; none in headless runs.
void sound_set_player(std::function<void(const SoundEvent&)> player);

} // namespace olza
