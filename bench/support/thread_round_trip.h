#pragma once
// The reference for a link's round trips: one byte sent through a pipe to a second thread and
// one sent back, the two wake-ups that a request to a server thread and its reply cost at the
// least on this machine. A run is 100 round trips.

#include "bench/support/reference.h"

#include <thread>

namespace olza::bench {

class ThreadRoundTrip : public Reference {
public:
    ThreadRoundTrip();
    ~ThreadRoundTrip() override;
    ThreadRoundTrip(const ThreadRoundTrip&) = delete;
    ThreadRoundTrip& operator=(const ThreadRoundTrip&) = delete;

    static constexpr int kTripsPerRun = 100;
    const char* name() const override { return "pingpong"; }
    std::string missing() const override;
    double run(Clock clock) override;

private:
    int m_to[2] = {-1, -1}, m_from[2] = {-1, -1};
    std::thread m_echo;
};

} // namespace olza::bench
