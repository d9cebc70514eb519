#pragma once
// For tests on the manual clock whose code under test runs threads of its own (a link library's
// workers): before a step of the clock, the wait for those threads to have done all they can at
// the present time, so that a busy machine never lets the clock overtake a thread still on its
// way to its next wait.

#include "platform/kernel/wait.h"

#include <chrono>
#include <functional>
#include <thread>

namespace olza::testkit {

// Waits, at most `limit` of real time, until every thread CreateThread started is blocked in a
// wait and `quiet` holds (what the test's own peers owe has arrived; it may serve what is sent to
// this thread), with no wait ended by a signal in between: nothing moves on then until the
// clock does. False when the limit ran out first.
inline bool wait_threads_at_rest(const std::function<bool()>& quiet, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const WaitSnapshot before = wait_snapshot();
        if (before.started_threads_blocked && quiet()) {
            const WaitSnapshot after = wait_snapshot();
            if (after.started_threads_blocked && after.wakes == before.wakes)
                return true;
        }
        if (std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

} // namespace olza::testkit
