/*
 * Wraps one non-blocking TCP socket, held in m_fd, and uses poll wherever a call may wait. A
 * successful connect sets m_fd, sending and receiving work on it, and close puts it back to -1,
 * after which receiving reports -1. Received bytes are appended to the caller's string, so an
 * answer can grow over several calls.
 */
#include "outside/castlink/tcp_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olza::castlink {

namespace {

// Frees the address list on every way out of connect, the early return on success included.
struct AddrInfo {
    addrinfo* list = nullptr;
    ~AddrInfo() {
        if (list)
            ::freeaddrinfo(list);
    }
};

// False for a timeout and for a failed poll alike.
bool wait_for(int fd, short events, std::chrono::milliseconds limit) {
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, static_cast<int>(limit.count()));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

} // namespace

bool TcpStream::connect(const std::string& host, int port, std::chrono::milliseconds limit) {
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddrInfo found;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found.list) != 0)
        return false;
    for (addrinfo* a = found.list; a != nullptr; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS && wait_for(fd, POLLOUT, limit)) {
            // A refused connection also ends the wait, so only SO_ERROR tells whether the socket
            // is really connected.
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                r = 0;
        }
        if (r == 0) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool TcpStream::send_all(std::string_view bytes) {
    while (!bytes.empty() && m_fd >= 0) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_for(m_fd, POLLOUT, std::chrono::seconds(10)))
            continue;
        return false;
    }
    return bytes.empty();
}

// Returns 1 when bytes were added, 0 when none came in time and -1 when the stream is closed or
// failed.
int TcpStream::receive(std::string& into, std::chrono::milliseconds limit) {
    if (m_fd < 0)
        return -1;
    if (!wait_for(m_fd, POLLIN, limit))
        return 0;
    int n = receive_now(into, 4096);
    return n == 0 ? 0 : (n < 0 ? -1 : 1);
}

// Never waits. If the peer closes after some bytes were read, their count is returned and the next
// call gives -1.
int TcpStream::receive_now(std::string& into, size_t most) {
    if (m_fd < 0)
        return -1;
    char buffer[4096];
    size_t total = 0;
    while (total < most) {
        ssize_t n = ::recv(m_fd, buffer, std::min(sizeof buffer, most - total), MSG_DONTWAIT);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            total += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Closed by the peer (or failed): what came before still counts.
        return total > 0 ? static_cast<int>(total) : -1;
    }
    return static_cast<int>(total);
}

void TcpStream::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting it keeps a second close from hitting a descriptor number the system has since
    // reused.
    m_fd = -1;
}

} // namespace olza::castlink
