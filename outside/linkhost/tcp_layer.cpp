// "LL TCPIP": a simulator process at the address of the settings. Enabling the layer connects
// and waits for the instrument's hello (each within 2000 ms); the node appears with it. When the
// connection ends, the node is removed. A frame goes whole or not at all: when the instrument
// takes nothing for 2000 ms while a frame waits, the connection ends. While the server's queue
// for its caller is full, the layer reads nothing, so that an instrument sending faster than the
// caller takes its messages is held back by TCP itself.

#include "outside/linkhost/link_layers.h"

#include "protocols/tstcp/tcp_frame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stop_token>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace linkhost {

namespace {

constexpr int k_connect_ms = 2000;
constexpr int k_hello_ms = 2000;
// How long a frame may wait for an instrument that takes nothing before the connection ends.
constexpr int k_stall_ms = 2000;

class TcpLayer final : public LinkLayer {
public:
    TcpLayer(LayerEvents& events, int kind, std::string address)
        : m_events(events), m_kind(kind), m_address(std::move(address)) {}
    ~TcpLayer() override { disable(); }

    void enable() override {
        std::string host;
        uint16_t port = 0;
        if (!tstcp::split_address(m_address, host, port) || port == 0)
            return; // no address: no node
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_thread = std::thread([this, host, port] { run(host, port); });
    }

    void open() override {}

    void disable() override {
        if (m_thread.joinable()) {
            m_stop.request_stop();
            const char c = 0;
            (void)!::write(m_wake[1], &c, 1);
            m_thread.join();
        }
        std::lock_guard g(m_write_lock);
        for (int* fd : {&m_fd, &m_wake[0], &m_wake[1]}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    bool send(int destination, int source, const uint8_t* bytes, size_t count) override {
        std::lock_guard g(m_write_lock);
        if (m_fd < 0 || !m_connected)
            return false;
        if (tstcp::write_all(m_fd, tstcp::message_frame(destination, source, bytes, count), m_wake[0],
                             k_stall_ms))
            return true;
        // Part of the frame may have gone, and the instrument would misread every frame after it:
        // the connection ends instead, and the reading thread removes the node.
        m_connected = false;
        ::shutdown(m_fd, SHUT_RDWR);
        return false;
    }

private:
    // Waits for the socket or the stop request; false on stop, error or time-out.
    bool wait(int fd, short what, int timeout_ms) {
        pollfd fds[2] = {{fd, what, 0}, {m_wake[0], POLLIN, 0}};
        for (;;) {
            const int r = ::poll(fds, 2, timeout_ms);
            if (r < 0 && errno == EINTR)
                continue;
            return r > 0 && !fds[1].revents && (fds[0].revents & (what | POLLHUP | POLLERR));
        }
    }

    int connect_to(const std::string& host, uint16_t port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
            return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
            (errno != EINPROGRESS || !wait(fd, POLLOUT, k_connect_ms))) {
            ::close(fd);
            return -1;
        }
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return fd;
    }

    void run(const std::string& host, uint16_t port) {
        const int fd = connect_to(host, port);
        if (fd < 0)
            return;
        {
            std::lock_guard g(m_write_lock);
            m_fd = fd;
        }
        tstcp::FrameReader reader;
        std::string node;
        uint8_t buffer[16384];
        int timeout = k_hello_ms;
        while (!m_stop.stop_requested()) {
            if (!m_events.wait_for_room(m_stop.get_token()) || !wait(fd, POLLIN, timeout))
                break;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            reader.feed(buffer, static_cast<size_t>(n));
            tstcp::Frame frame;
            bool bad = false;
            while (reader.next(frame)) {
                if (node.empty()) {
                    tstcp::Hello hello;
                    if (!tstcp::read_hello(frame, hello) || hello.node.empty()) {
                        bad = true; // not an instrument endpoint
                        break;
                    }
                    node = hello.node;
                    timeout = -1;
                    {
                        std::lock_guard g(m_write_lock);
                        m_connected = true;
                    }
                    m_events.node_found(m_kind, {hello.node, hello.name, hello.interfaces});
                    continue;
                }
                int destination = 0, source = 0;
                const uint8_t* bytes = nullptr;
                size_t count = 0;
                if (tstcp::read_message(frame, destination, source, bytes, count))
                    m_events.message(m_kind, destination, source, std::vector<uint8_t>(bytes, bytes + count));
            }
            if (bad || reader.broken())
                break;
        }
        {
            std::lock_guard g(m_write_lock);
            m_connected = false;
            ::shutdown(fd, SHUT_RDWR);
        }
        if (!node.empty() && !m_stop.stop_requested())
            m_events.node_removed(m_kind, node);
    }

    LayerEvents& m_events;
    const int m_kind;
    const std::string m_address;
    std::thread m_thread;
    std::stop_source m_stop;
    int m_wake[2] = {-1, -1};
    std::mutex m_write_lock;
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace

std::unique_ptr<LinkLayer> make_tcp_layer(LayerEvents& events, int kind, std::string address) {
    return std::make_unique<TcpLayer>(events, kind, std::move(address));
}

} // namespace linkhost
