#pragma once
// Keeps the manual clock moving from a thread of its own while it lives. For teardowns under the
// manual clock that wait for threads of the code under test: such a thread may be inside a timed
// wait (a time-out, a retry, a look for a peer) that only the clock ends, and with the test's
// thread in the teardown nothing else moves it. On the real clock it does nothing.

#include "platform/kernel/clock.h"

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <thread>

namespace olza::testkit {

class ClockMover {
public:
    explicit ClockMover(uint64_t step_ms = 5)
        : m_thread([step_ms](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  clock_advance(step_ms);
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          }) {}
    ClockMover(const ClockMover&) = delete;
    ClockMover& operator=(const ClockMover&) = delete;

private:
    std::jthread m_thread;
};

} // namespace olza::testkit
