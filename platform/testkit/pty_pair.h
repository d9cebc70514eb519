#pragma once
// A pseudo-terminal pair for serial tests: a port ("COMn=" in the device root's ports.conf)
// names the near end, the test talks through the far end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace olza::testkit {

class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
            ptsname_r(m_master, name, sizeof name) == 0)
            m_near = name;
        EXPECT_FALSE(m_near.empty()) << "no pseudo-terminal";
    }
    ~PtyPair() {
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The device path a port names.
    const std::string& near_end() const { return m_near; }
    // The far end's descriptor, for a test that serves it itself.
    int far_end() const { return m_master; }
    void write(const std::string& bytes) {
        EXPECT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What arrives at the far end until want bytes came or a second passed.
    std::string read(size_t want) {
        std::string out;
        for (int i = 0; i < 100 && out.size() < want; ++i) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            char b[256];
            const ssize_t n = ::read(m_master, b, sizeof b);
            if (n > 0)
                out.append(b, static_cast<size_t>(n));
        }
        return out;
    }
    // The far end goes away: the near end's line hangs up.
    void hang_up() {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    // The line settings the near end was given.
    termios settings() const {
        termios t{};
        tcgetattr(m_master, &t);
        return t;
    }

private:
    int m_master = -1;
    std::string m_near;
};

} // namespace olza::testkit
