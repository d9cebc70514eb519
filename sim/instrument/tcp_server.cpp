/*
 * Accepts TCP clients one at a time and joins each to the instrument. TcpListener owns the
 * listening socket, the wake pipe and the thread, which accepts a client and stays in serve until
 * that connection ends. TcpInstrumentServer::serve sends the hello, attaches one callback for
 * sending and one for dropping the line, then turns received bytes into frames and passes their
 * messages to the instrument. The order is listen, start, stop.
 */
#include "sim/instrument/tcp_server.h"

#include "protocols/tstcp/tcp_frame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tssim {

TcpListener::~TcpListener() {
    // Joins the thread before its descriptors are closed.
    stop();
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

// The caller owns the returned socket. On failure the result is -1, bound_port is untouched, and
// error, which may be null, gets the reason.
int listen_socket(const std::string& host, uint16_t port, uint16_t& bound_port, std::string* error) {
    // The message is built before close, which may change errno.
    auto fail = [&](const char* what, int fd) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    };
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Takes numeric IPv4 only, so "localhost" fails. inet_pton sets no errno for a malformed
    // address, hence the EINVAL for the message.
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        errno = EINVAL;
        return fail("address", -1);
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail("socket", -1);
    // Allows a restart on the same port while old connections are still timing out.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return fail("bind", fd);
    if (::listen(fd, 1) != 0)
        return fail("listen", fd);
    // With port 0 the system picks one, and only the socket can tell which.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound_port = ntohs(addr.sin_port);
    return fd;
}

bool TcpListener::listen(const std::string& host, uint16_t port, std::string* error) {
    m_listen = listen_socket(host, port, m_port, error);
    if (m_listen < 0)
        return false;
    // If this fails, the listening socket stays open until the destructor.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error)
            *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void TcpListener::start() {
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void TcpListener::stop() {
    // Makes a stop before start, or a second one, do nothing.
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_thread.join();
}

void TcpListener::run() {
    while (!m_stopping) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        // The client may have gone before it was accepted; the listener just waits for the next.
        if (fd < 0)
            continue;
        // serve does not close fd. It has detached the callbacks that hold fd by the time it
        // returns here.
        serve(fd);
        ::close(fd);
    }
}

void TcpInstrumentServer::serve(int fd) {
    // Sends short replies at once instead of holding them back to fill a packet.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const tstcp::Hello hello{m_instrument.node_name(), m_instrument.instrument_name(),
                             m_instrument.function_interfaces()};
    // Sent before attach, so no message can come ahead of it; a failure here leaves nothing to
    // undo.
    if (!tstcp::write_all(fd, tstcp::hello_frame(hello)))
        return;
    {
        std::lock_guard g(m_serving_lock);
        m_serving = fd;
    }
    // The outbox runs under the instrument's lock, which already keeps writes apart. A drop
    // ends the connection as a lost cable would: the loop below sees it closed.
    m_instrument.attach(
        [fd](int destination, int source, std::vector<uint8_t> message) {
            tstcp::write_all(fd, tstcp::message_frame(destination, source, message.data(), message.size()));
        },
        [this, fd] {
            // m_serving is -1 once serve has ended, so a late drop leaves the closed descriptor
            // alone. shutdown keeps fd itself valid for the loop, which then sees the end of the
            // stream.
            std::lock_guard g(m_serving_lock);
            if (m_serving == fd)
                ::shutdown(fd, SHUT_RDWR);
        });
    tstcp::FrameReader reader;
    uint8_t buffer[16384];
    while (!stopping()) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the other end has closed; of the errors, only an interrupted call is tried
        // again.
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
        if (n <= 0)
            continue;
        // TCP keeps no message borders: one read may bring half a frame or several, so the inner
        // loop takes out whatever is complete.
        reader.feed(buffer, static_cast<size_t>(n));
        tstcp::Frame frame;
        while (reader.next(frame)) {
            int destination = 0, source = 0;
            const uint8_t* bytes = nullptr;
            size_t count = 0;
            if (tstcp::read_message(frame, destination, source, bytes, count))
                m_instrument.receive(destination, source, bytes, count);
        }
        // Checked after the inner loop, so frames the reader still yields are delivered first.
        if (reader.broken())
            break;
    }
    // Called without m_serving_lock, because the drop callback takes that lock too.
    m_instrument.detach();
    std::lock_guard g(m_serving_lock);
    m_serving = -1;
}

} // namespace tssim
