#pragma once
// For tests of the desktop window: a private X server (Xvfb) on a display number it picks
// itself (-displayfd), started once for the whole test program and stopped at exit. DISPLAY
// and SDL_VIDEODRIVER are set for this process and the programs it starts.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::testkit {

// The program's path on PATH, empty when it is not there.
inline std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// This process's environment for a program that opens its window on the virtual display. SDL's
// input-method support opens the desktop bus, whose library keeps global state until the process
// ends in blocks the leak checker cannot unwind: leak checking is off for that program only.
inline std::vector<std::string> window_program_environment() {
    std::vector<std::string> env;
    bool asan = false;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            entry += ":detect_leaks=0";
            asan = true;
        }
        env.push_back(entry);
    }
    if (!asan)
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return env;
}

// A private X server on a display number it picks itself (-displayfd), for the whole test
// program; stopped at exit.
class VirtualDisplay {
public:
    static VirtualDisplay& get() {
        static VirtualDisplay d;
        return d;
    }
    const std::string& display() const { return m_display; }
    bool ok() const { return m_pid > 0 && !m_display.empty(); }
    const std::string& why_not() const { return m_error; }

    ~VirtualDisplay() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }

private:
    VirtualDisplay() {
        std::string xvfb = find_on_path("Xvfb");
        if (xvfb.empty()) {
            m_error = "Xvfb is not installed (scripts/install-deps installs it)";
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            m_error = "no pipe";
            return;
        }
        std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves, and a window
        // opened during that reset loses its connection (a test dies of SIGPIPE).
        std::vector<std::string> args = {xvfb, "-displayfd", fd,    "-screen",  "0",
                                         "1280x1024x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        m_pid = ::fork();
        if (m_pid == 0) {
            // The server goes with this program even when a time-out kills it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(fds[0]);
            if (null_fd >= 0) {
                ::dup2(null_fd, 1);
                ::dup2(null_fd, 2);
            }
            ::execv(xvfb.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (null_fd >= 0)
            ::close(null_fd);
        if (m_pid < 0) {
            m_pid = 0;
            ::close(fds[0]);
            m_error = "cannot start Xvfb";
            return;
        }
        // The server writes its display number once it accepts clients; 20 s at most.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            m_error = "Xvfb did not report a display in time";
            return;
        }
        m_display = ":" + number;
        ::setenv("DISPLAY", m_display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    pid_t m_pid = 0;
    std::string m_display;
    std::string m_error;
};

} // namespace olza::testkit
