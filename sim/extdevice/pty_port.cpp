/*
 * Gives the simulated device a raw byte stream over a terminal: the constructor opens it, and
 * writes and timed reads then use the same descriptor until the destructor closes it.
 */
#include "sim/extdevice/pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace extdev {

PtyPort::PtyPort(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    termios t{};
    if (tcgetattr(m_fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
    }
}

PtyPort::~PtyPort() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void PtyPort::write(const std::string& bytes) {
    // One write may take just part of the bytes, so the rest is offered again; an error drops what
    // is left.
    size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::string PtyPort::read(int timeout_ms) {
    std::string out;
    pollfd p{m_fd, POLLIN, 0};
    // Time-out, error and a hang-up without data all come back as an empty string.
    if (m_fd < 0 || ::poll(&p, 1, timeout_ms) <= 0 || (p.revents & POLLIN) == 0)
        return out;
    char buffer[512];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0)
        out.assign(buffer, static_cast<size_t>(n));
    return out;
}

} // namespace extdev
