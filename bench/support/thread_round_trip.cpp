/*
 * Bounces a byte between the caller and an echo thread over two pipes, one for each direction. The
 * thread starts only once both pipes exist, so missing() takes a joinable thread as the sign that
 * all is ready.
 */
#include "bench/support/thread_round_trip.h"

#include <fcntl.h>
#include <unistd.h>

namespace olza::bench {

ThreadRoundTrip::ThreadRoundTrip() {
    if (::pipe2(m_to, O_CLOEXEC) != 0 || ::pipe2(m_from, O_CLOEXEC) != 0)
        return;
    // Echoes each byte until its pipe is closed.
    m_echo = std::thread([in = m_to[0], out = m_from[1]] {
        char b = 0;
        while (::read(in, &b, 1) == 1 && ::write(out, &b, 1) == 1) {
        }
    });
}

ThreadRoundTrip::~ThreadRoundTrip() {
    // Closing the write end makes the thread's read return 0 and ends its loop; without it the
    // join would wait forever.
    if (m_to[1] >= 0)
        ::close(m_to[1]);
    if (m_echo.joinable())
        m_echo.join();
    // The thread uses two of these ends, so they are closed after the join.
    for (int fd : {m_to[0], m_from[0], m_from[1]})
        if (fd >= 0)
            ::close(fd);
}

std::string ThreadRoundTrip::missing() const {
    return m_echo.joinable() ? std::string() : "no pipes for the round trips";
}

double ThreadRoundTrip::run(Clock clock) {
    bool ok = true;
    const double seconds = time_of(clock, [&] {
        char b = 'p';
        for (int i = 0; ok && i < kTripsPerRun; ++i)
            ok = ::write(m_to[1], &b, 1) == 1 && ::read(m_from[0], &b, 1) == 1;
    });
    return ok ? seconds : -1;
}

} // namespace olza::bench
