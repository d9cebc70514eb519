#pragma once
// For end-to-end tests: olza-pcpeer as its own process, serving one transfer on the
// pseudo-terminal it prints; killed when the object goes unless its end was waited for.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/spawn_program.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace pcpeer::test {

class PeerProcess {
public:
    // args: olza-pcpeer's own (--protocol, --out or --send, --script ...); its output goes to
    // `log`. `timeout` is its silence before giving up.
    PeerProcess(std::vector<std::string> args, const std::filesystem::path& log, int timeout = 300)
        : m_log(log) {
        args.insert(args.begin(), olza::testkit::bin_dir() + "/olza-pcpeer");
        args.insert(args.end(), {"--timeout", std::to_string(timeout)});
        m_pid = olza::testkit::spawn_program(args, log);
    }
    ~PeerProcess() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The pseudo-terminal it printed for the collector's port; empty when none came in 60 s.
    std::string Pty() const {
        using namespace std::chrono_literals;
        for (auto give_up = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < give_up;) {
            const std::string out = Log();
            if (out.starts_with("/dev/") && out.find('\n') != std::string::npos)
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }
    // Its exit status once it ended (0: the transfer ended whole; 1: it did not).
    int Status() {
        m_ended = true;
        return m_pid > 0 ? olza::testkit::wait_program_end(m_pid, std::chrono::seconds(300)) : -1;
    }
    std::string Log() const { return olza::testkit::read_output(m_log); }

private:
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    bool m_ended = false;
};

} // namespace pcpeer::test
