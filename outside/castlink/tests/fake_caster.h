#pragma once
// A caster on 127.0.0.1 that answers each connection from a script: the source table, a refusal
// or a data stream; for tests that must not depend on a real caster.

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>

namespace olza::castlink::test {

// A listening socket on 127.0.0.1 at a free port.
inline int listen_on_loopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    *port = ntohs(a.sin_port);
    return fd;
}

class FakeCaster {
public:
    // Gets the request text, answers with bytes; the connection closes afterwards unless keep_open.
    using Answer = std::function<std::string(const std::string& request, bool& keep_open)>;

    explicit FakeCaster(Answer answer) : m_answer(std::move(answer)) {
        m_listen = listen_on_loopback(&m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeCaster() {
        m_stop = true;
        m_thread.join();
        if (m_client >= 0)
            ::close(m_client);
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Bytes the rover sent on the kept connection after its request.
    std::string uploaded() {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (!m_uploaded.empty())
                    return m_uploaded;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    void send_more(const std::string& bytes) { ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Bytes sent on the kept connection that the rover's side has not acknowledged yet: 0 once
    // everything sent is there for the rover to read.
    int unsent() const {
        int n = 0;
        return m_client >= 0 && ::ioctl(m_client, SIOCOUTQ, &n) == 0 ? n : -1;
    }
    void close_stream() { ::shutdown(m_client, SHUT_RDWR); }

private:
    void serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[2048];
            // A signal (a fuzzer's timer) may cut a wait or a send short: both go on.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{fd, POLLIN, 0};
                const int r = ::poll(&q, 1, 2000);
                if (r < 0 && errno == EINTR)
                    continue;
                if (r <= 0)
                    break;
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            bool keep_open = false;
            std::string answer = m_answer(request, keep_open);
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            if (!keep_open) {
                ::close(fd);
                continue;
            }
            if (m_client >= 0)
                ::close(m_client);
            m_client = fd;
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 2000) > 0) {
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                std::lock_guard lock(m_mutex);
                if (n > 0)
                    m_uploaded.assign(buffer, static_cast<size_t>(n));
            }
        }
    }

    Answer m_answer;
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_uploaded;
    std::thread m_thread;
};

// A caster that answers every request with a head and then sends `fill` over and over, as
// fast as the rover takes it, until it closes the connection or the caster stops.
class FloodCaster {
public:
    FloodCaster(std::string head, std::string fill) : m_head(std::move(head)), m_fill(std::move(fill)) {
        m_listen = listen_on_loopback(&m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodCaster() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Ends the flood and closes the connection.
    void stop() { m_stop = true; }

private:
    void serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            bool open = ::send(fd, m_head.data(), m_head.size(), MSG_NOSIGNAL) >= 0;
            while (open && !m_stop) {
                pollfd q{fd, POLLOUT, 0};
                if (::poll(&q, 1, 50) <= 0)
                    continue;
                open = ::send(fd, m_fill.data(), m_fill.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 ||
                       errno == EAGAIN;
            }
            ::close(fd);
        }
    }

    std::string m_head;
    std::string m_fill;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace olza::castlink::test
