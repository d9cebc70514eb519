#pragma once
// RTKLIB's str2str as an NTRIP caster on the loopback interface: one mount point for
// rover:secret, fed from a TCP server port. For tests run in their own network namespace, so the
// fixed ports cannot meet anything else on the machine.

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace olza::castlink::test {

inline int connect_local(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

class Str2str {
public:
    Str2str(int caster_port, int feed_port, const std::string& mount_point) {
        std::string out = "ntripc://rover:secret@:" + std::to_string(caster_port) + "/" + mount_point;
        std::string in = "tcpsvr://:" + std::to_string(feed_port);
        const char* argv[] = {"str2str", "-in", in.c_str(), "-out", out.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "str2str", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100 && m_pid > 0; ++i) {
            int fd = connect_local(caster_port);
            if (fd >= 0) {
                ::close(fd);
                m_ready = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Str2str() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Str2str(const Str2str&) = delete;
    Str2str& operator=(const Str2str&) = delete;
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace olza::castlink::test
