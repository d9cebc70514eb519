#pragma once
// For tests that drive the local simulated instrument on the manual clock: what to wait for
// before each step of the clock.

#include "outside/linkhost/linkhost.h"
#include "sim/instrument/instrument.h"

#include "platform/kernel/clock.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/user/queue.h"

#include <chrono>

namespace linkhost {

// Waits, at most limit_ms of real time, until the instrument has sent what was due, the link
// server has delivered all of it to the library, and the library's threads have done with it
// what they can (each is back in a wait). A reply or report still on its way, or a thread still
// on its way to its next request, would be overtaken by the clock on a busy machine, and the
// library's wait for it would run out. The library's callbacks send to the calling thread as
// well: those messages are served meanwhile (posted ones stay queued).
inline void wait_delivered(const tssim::Instrument* instrument, int limit_ms = 200) {
    olza::testkit::wait_threads_at_rest(
        [instrument] {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
            const bool caught_up = instrument == nullptr || !instrument->attached() ||
                                   instrument->caught_up_to() >= olza::clock_now_ms();
            return caught_up && !callbacks_pending();
        },
        std::chrono::milliseconds(limit_ms));
}

} // namespace linkhost
