#pragma once
// For tests and the fuzz harness: the instrument's end of "LL TCPIP" played by hand. It listens
// on 127.0.0.1 with a free port, takes the layer's connection and writes whatever it is given,
// so that a test can send frames no simulator would send, as fast as the socket takes them.

#include "protocols/tstcp/tcp_frame.h"

#include <arpa/inet.h>
#include <cerrno>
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

    // "127.0.0.1:PORT"; empty when the socket could not be set up.
    const std::string& address() const { return m_address; }

    // Takes the next connection, waiting at most ms; false without one.
    bool accept(int ms) {
        hang_up();
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1)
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
    bool wait_closed(int ms) {
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, ms) != 1)
                return false;
            char buffer[4096];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return true;
        }
    }

    void hang_up() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_listen = -1;
    int m_fd = -1;
    std::string m_address;
};

} // namespace link_test
