#pragma once
// The device's sound sink. Every beep the suite asks for is recorded here, so tests can read
// what would have sounded (the latest ones); the window front end may also attach a player.

#include "platform/core/types.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace olza {

struct SoundEvent {
    enum class Kind { NumberedBeep, MessageBeep, Wave };
    Kind kind = Kind::NumberedBeep;
    int number = 0; // beep number, or the MessageBeep type
    int flag = 0;   // 1: the caller waits until the sound has finished
};

// The log keeps the latest kSoundLogLength events: a long run (a device sending refused frames
// all day) must not grow it without end.
inline constexpr size_t kSoundLogLength = 256;

void sound_record(const SoundEvent& event);
// The latest events, oldest first.
std::vector<SoundEvent> sound_log();
void sound_log_clear();
// A player that makes the sound audible; none in headless runs.
void sound_set_player(std::function<void(const SoundEvent&)> player);

} // namespace olza
