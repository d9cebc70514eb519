#pragma once
// For tests whose program reads the simulated receiver on a manual clock while the receiver
// answers on a thread of its own: whether everything the program wrote has been read and answered,
// and the answers have reached the program's port. A byte on its way through the pseudo-terminal
// is unread at neither end; a clock moved on meanwhile would run the program's reply timeout out
// on an answer in transit. Needs the platform's serial ports (olza_serial) in the test.

#include "platform/serial/serial_testing.h"
#include "sim/gnss/gnss_sim.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace gnsssim {

class LinePace {
public:
    // The counts from now: the kernel gives a pseudo-terminal's path out again, and the process's
    // counts for it may be an earlier receiver's.
    explicit LinePace(const GnssSim& sim) : m_sim(&sim) { restart(); }

    bool settled() {
        if (!m_sim->caught_up())
            return false;
        const olza::SerialTraffic t = olza::serial_traffic(m_sim->device_path());
        if (t.open_ports == 0) {
            // Nothing can arrive at a closed port: what was on its way is gone with it.
            restart();
            return true;
        }
        const bool asked = m_sim->bytes_read() - m_read >= t.written - m_base.written;
        const bool answered = t.taken + t.unread - m_base.taken >= m_sim->bytes_written() - m_written;
        return asked && answered;
    }
    // Waits (in real time, `limit` at most) until settled; when it gives up, whatever was lost on
    // the way is counted from then on.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!settled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (settled())
            return true;
        restart();
        return false;
    }

private:
    void restart() {
        m_base = olza::serial_traffic(m_sim->device_path());
        m_base.taken += m_base.unread;
        m_read = m_sim->bytes_read();
        m_written = m_sim->bytes_written();
    }

    const GnssSim* m_sim;
    olza::SerialTraffic m_base;
    uint64_t m_read = 0, m_written = 0;
};

} // namespace gnsssim
