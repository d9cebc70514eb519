/*
 * Spawns a simulator as a child process and talks to it over two pipes, one on its standard output
 * and one on its standard input. The constructor reads the start-up lines in a fixed order and
 * keeps the addresses they announce. Afterwards the same output pipe carries the answers to
 * control lines, so both uses share one line reader. Failure to start shows only as an empty
 * address, which callers check before going on.
 */
#pragma once
// For tests: olza-tssim started from the build's program folder on 127.0.0.1 with a free port,
// ended (SIGTERM, then waited for) when the object goes.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace link_test {

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> extra = {}) {
        const char* bin = std::getenv("OLZA_BIN_DIR");
        if (!bin || ::pipe(m_out) != 0 || ::pipe(m_in) != 0)
            return;
        const std::string program = std::string(bin) + "/olza-tssim";
        // Port 0 lets the system pick a free port, so the real one is known only from the line the
        // child prints.
        std::vector<std::string> args = {program, "--listen", "127.0.0.1:0"};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers refer into the strings of args, which must stay unchanged until the
        // spawn; the list ends with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, m_out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, m_in[0], 0);
        posix_spawn_file_actions_addclose(&actions, m_out[0]);
        posix_spawn_file_actions_addclose(&actions, m_in[1]);
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(m_out[1]);
        ::close(m_in[0]);
        // With the child's ends closed here, a child that exits or never started gives end of file
        // at once instead of a full timeout. The -1 keeps close_pipes() from closing them again.
        m_out[1] = m_in[0] = -1;
        const std::string line = read_line(5000);
        const std::string mark = "listening on ";
        const size_t at = line.find(mark);
        if (at != std::string::npos)
            m_address = line.substr(at + mark.size());
        // Read only when asked for, since waiting for a line that never comes would cost 5
        // seconds.
        if (std::find(extra.begin(), extra.end(), "--control") != extra.end()) {
            const std::string control = read_line(5000);
            const std::string control_mark = "control on ";
            if (const size_t c = control.find(control_mark); c != std::string::npos)
                m_control_address = control.substr(c + control_mark.size());
        }
        const auto serial = std::find(extra.begin(), extra.end(), "--serial");
        if (serial != extra.end() && serial + 1 != extra.end() && *(serial + 1) == "pty") {
            const std::string line = read_line(5000);
            const std::string serial_mark = "serial port ";
            if (const size_t p = line.find(serial_mark); p != std::string::npos)
                m_serial_path = line.substr(p + serial_mark.size());
        }
    }

    ~SimProcess() { stop(); }

    // "127.0.0.1:PORT", empty when the simulator did not come up.
    const std::string& address() const { return m_address; }
    // Where its --control listens, when it was given one.
    const std::string& control_address() const { return m_control_address; }
    // The pseudo-terminal's other end, when it was started with --serial pty.
    const std::string& serial_path() const { return m_serial_path; }

    // One control line; returns its answer line.
    std::string control(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(m_in[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return {};
        return read_line(5000);
    }

    // Ends the simulator; its exit status (-1 when it had to be killed).
    int stop() {
        // Makes a second call harmless, such as the destructor's after an explicit stop().
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // Up to 100 polls 50 ms apart, so about 5 seconds before SIGKILL.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                close_pipes();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::poll(nullptr, 0, 50);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        close_pipes();
        return -1;
    }

private:
    // Reads byte by byte so that nothing of a following line is swallowed. The timeout applies to
    // each byte, not the whole line; on timeout or end of file, whatever has arrived is returned.
    std::string read_line(int timeout_ms) {
        std::string line;
        char c = 0;
        while (true) {
            pollfd p{m_out[0], POLLIN, 0};
            if (::poll(&p, 1, timeout_ms) != 1 || ::read(m_out[0], &c, 1) != 1)
                return line;
            if (c == '\n')
                return line;
            line += c;
        }
    }

    void close_pipes() {
        for (int* fd : {&m_out[0], &m_out[1], &m_in[0], &m_in[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    pid_t m_pid = -1;
    // In both pipes index 0 is the read end and 1 the write end; this process keeps m_out[0] and
    // m_in[1].
    int m_out[2] = {-1, -1};
    int m_in[2] = {-1, -1};
    std::string m_address;
    std::string m_control_address;
    std::string m_serial_path;
};

} // namespace link_test
