// A script's sim lines to the simulator's control over TCP: a simulator that takes the line and
// does not answer yet holds the line up to its step's limit, unless the program is asked to end.

#include "shell/sim_control.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace olza::shell::test {
namespace {

// A control that takes one connection, reads the first line and never answers it.
class SilentControl {
public:
    SilentControl() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        m_address = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
        m_thread = std::thread([this] {
            m_peer = ::accept(m_listener, nullptr, nullptr);
            char c = 0;
            while (m_peer >= 0 && ::recv(m_peer, &c, 1, 0) == 1)
                if (c == '\n') {
                    m_line_taken = true;
                    break;
                }
        });
    }
    ~SilentControl() {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_peer, m_listener})
            if (fd >= 0)
                ::close(fd);
    }

    const std::string& address() const { return m_address; }
    bool line_taken() const { return m_line_taken; }

private:
    int m_listener = -1;
    int m_peer = -1;
    std::string m_address;
    std::atomic<bool> m_line_taken{false};
    std::thread m_thread;
};

// The stop comes once the simulator has the line: the line gives up waiting for its answer and
// says why, rather than running out its step's limit.
TEST(SimControl, AStopGivesUpALineThatWaitsForItsAnswer) {
    SilentControl control;
    ASSERT_FALSE(control.address().empty());
    SimControl sim(control.address(), [&control] { return control.line_taken(); });
    EXPECT_EQ(sim.send("aim 1"), "error: the line given up, as the program was asked to end (control at " +
                                     control.address() + ")");
}

} // namespace
} // namespace olza::shell::test
