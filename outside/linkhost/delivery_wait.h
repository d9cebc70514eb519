#pragma once
// For tests that drive the local simulated instrument on the manual clock: what to wait for
// before each step of the clock.

#include "outside/linkhost/linkhost.h"
#include "sim/instrument/instrument.h"

#include "platform/user/queue.h"

#include <chrono>
#include <thread>

namespace linkhost {

// Waits, at most limit_ms of real time, until the instrument has sent what was due and the link
// server has delivered all of it to the library. A reply or report still on its way would be
// overtaken by the clock on a busy machine, and the library's wait for it would run out. The
// library's callbacks send to the calling thread as well: those messages are served meanwhile
// (posted ones stay queued).
inline void wait_delivered(const tssim::Instrument* instrument, int limit_ms = 200) {
    if (instrument)
        instrument->wait_caught_up(limit_ms);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (callbacks_pending() && std::chrono::steady_clock::now() < give_up) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

} // namespace linkhost
