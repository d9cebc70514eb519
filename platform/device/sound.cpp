/*
 * Keeps a bounded log of sound events and one optional player behind a single mutex. Recording an
 * event stores it under the lock and then calls a copy of the player once the lock is released.
 */
#include "platform/device/sound.h"

#include <deque>
#include <mutex>

namespace olza {
namespace {

struct Sink {
    std::mutex lock;
    std::deque<SoundEvent> log;
    std::function<void(const SoundEvent&)> player;
};

Sink& sink() {
    static Sink s;
    return s;
}

} // namespace

void sound_record(const SoundEvent& event) {
    std::function<void(const SoundEvent&)> player;
    {
        Sink& s = sink();
        std::lock_guard g(s.lock);
        s.log.push_back(event);
        // Each call adds one event, so one pop is enough: the 257th event pushes out the first.
        if (s.log.size() > kSoundLogLength)
            s.log.pop_front();
        player = s.player;
    }
    // The player runs outside the lock: a waiting beep (flag 1) may take a while.
    if (player)
        player(event);
}

std::vector<SoundEvent> sound_log() {
    Sink& s = sink();
    std::lock_guard g(s.lock);
    return {s.log.begin(), s.log.end()};
}

void sound_log_clear() {
    Sink& s = sink();
    std::lock_guard g(s.lock);
    s.log.clear();
}

void sound_set_player(std::function<void(const SoundEvent&)> player) {
    Sink& s = sink();
    std::lock_guard g(s.lock);
    s.player = std::move(player);
}

} // namespace olza
