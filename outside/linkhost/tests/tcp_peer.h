#pragma once
// For tests and the fuzz harness: the instrument's end of "LL TCPIP" played by hand. It listens
// on 127.0.0.1 with a free port, takes the layer's connection and writes whatever it is given,
// so that a test can send frames no simulator would send, as fast as the socket takes them.

#include "protocols/tstcp/tcp_frame.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace link_test {

class TcpPeer {
public:
    TcpPeer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 4) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        m_address = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    }
    ~TcpPeer() {
        hang_up();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    // A receive buffer of about this many bytes for the connections taken after it, so that a
    // slow reader holds the layer's frames back soon.
    void receive_buffer(int bytes) { ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }

    // "127.0.0.1:PORT"; empty when the socket could not be set up.
    const std::string& address() const { return m_address; }

    // Takes the next connection, waiting at most ms; false without one.
    bool accept(int ms) {
        hang_up();
        if (!readable(m_listen, ms))
            return false;
        m_fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        // Each write goes at once, as an instrument's frames do.
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return m_fd >= 0;
    }

    // Blocks until the socket took everything; false when the connection is gone.
    bool write(const std::vector<uint8_t>& bytes) { return tstcp::write_all(m_fd, bytes); }

    // Ends the sending side: the layer reads the end of the stream.
    void finish() { ::shutdown(m_fd, SHUT_WR); }
    // Ends both directions; a write blocked on another thread returns.
    void cut() { ::shutdown(m_fd, SHUT_RDWR); }

    // Waits, at most ms, until the layer has ended the connection, reading (and dropping) what it
    // sent meanwhile; false when it did not end in time.
    bool wait_closed(int ms) { return read_to_end(nullptr, ms); }

    // Reads what the layer sent until it ends the connection, appending it to into (if given);
    // false when the layer sent nothing and did not end for ms.
    bool read_to_end(std::vector<uint8_t>* into, int ms) {
        for (;;) {
            if (!readable(m_fd, ms))
                return false;
            uint8_t buffer[16384];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return true;
            if (into)
                into->insert(into->end(), buffer, buffer + n);
        }
    }

    // Reads at most most bytes into into, waiting at most ms for them: how many came, 0 when none
    // did, -1 when the connection has ended.
    int read_some(std::vector<uint8_t>& into, size_t most, int ms) {
        if (!readable(m_fd, ms))
            return 0;
        uint8_t buffer[16384];
        const ssize_t n = ::recv(m_fd, buffer, std::min(sizeof buffer, most), 0);
        if (n < 0 && errno == EINTR)
            return 0;
        if (n <= 0)
            return -1;
        into.insert(into.end(), buffer, buffer + n);
        return static_cast<int>(n);
    }

    void hang_up() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    // Waits at most ms for fd to become readable; signals (a fuzzer's timer) do not end the wait.
    static bool readable(int fd, int ms) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                give_up - std::chrono::steady_clock::now());
            const int r = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
            if (r < 0 && errno == EINTR)
                continue;
            return r == 1;
        }
    }

    int m_listen = -1;
    int m_fd = -1;
    std::string m_address;
};

} // namespace link_test
